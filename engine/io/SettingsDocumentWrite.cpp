/*
 * Builds the XML text of an Android shared-preferences file in one string, appending entries in
 * the order given. AppendEntry chooses between three layouts by the entry's kind and, for kinds it
 * doesn't know, by how the value was held: a list of items, text between tags, or a value
 * attribute. The layouts share one opening tag, which is left unfinished so that each can end it
 * in its own way.
 */
#include "engine/io/SettingsDocument.h"

namespace engine {
namespace {

constexpr std::string_view kHeader = "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n";
constexpr std::string_view kIndent = "    ";

// Escapes as Android's serializer does, in text and attributes alike: markup characters and
// every control character (so tabs, newlines and carriage returns survive a round trip).
void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and
                // would count as below 0x20 without the cast. With it, 0xC3 is 195 and is copied
                // as it stands, while a newline becomes a reference to 10.
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "&#";
                    out += std::to_string(static_cast<unsigned char>(c));
                    out += ';';
                } else {
                    out += c;
                }
        }
    }
}

// The kind goes out unescaped as the element name, so it has to be a valid one; only the name
// attribute may hold arbitrary text.
void AppendOpenTag(std::string& out, const SettingsEntry& entry) {
    out += kIndent;
    out += '<';
    out += entry.kind;
    out += " name=\"";
    AppendEscaped(out, entry.name);
    out += '"';
}

void AppendSet(std::string& out, const SettingsEntry& entry) {
    AppendOpenTag(out, entry);
    if (entry.items.empty()) {
        out += " />\n";
        return;
    }
    out += ">\n";
    for (const std::string& item : entry.items) {
        out += kIndent;
        out += kIndent;
        out += "<string>";
        AppendEscaped(out, item);
        out += "</string>\n";
    }
    out += kIndent;
    out += "</set>\n";
}

void AppendText(std::string& out, const SettingsEntry& entry) {
    AppendOpenTag(out, entry);
    out += '>';
    AppendEscaped(out, entry.value);
    out += "</";
    out += entry.kind;
    out += ">\n";
}

void AppendAttribute(std::string& out, const SettingsEntry& entry) {
    AppendOpenTag(out, entry);
    out += " value=\"";
    AppendEscaped(out, entry.value);
    out += "\" />\n";
}

bool IsKnownAttributeKind(std::string_view kind) {
    return kind == settings_kind::kInt || kind == settings_kind::kLong ||
           kind == settings_kind::kFloat || kind == settings_kind::kBoolean;
}

void AppendEntry(std::string& out, const SettingsEntry& entry) {
    // Sets and strings are settled before valueIsText is looked at, so the flag has no effect on
    // them.
    if (entry.kind == settings_kind::kSet) {
        AppendSet(out, entry);
    } else if (entry.kind == settings_kind::kString) {
        AppendText(out, entry);
    } else if (IsKnownAttributeKind(entry.kind) || !entry.valueIsText) {
        // The four known kinds take the attribute form whatever valueIsText says. An unfamiliar
        // kind takes it only when its value isn't text.
        AppendAttribute(out, entry);
    } else if (entry.value.empty()) {
        AppendOpenTag(out, entry);  // such as <null name="x" />
        out += " />\n";
    } else {
        AppendText(out, entry);
    }
}

}  // namespace

std::string WriteSettingsDocument(std::span<const SettingsEntry> entries) {
    std::string out(kHeader);
    if (entries.empty()) {
        out += "<map />\n";
        return out;
    }
    out += "<map>\n";
    for (const SettingsEntry& entry : entries) {
        AppendEntry(out, entry);
    }
    out += "</map>\n";
    return out;
}

}  // namespace engine
