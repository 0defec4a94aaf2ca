/*
 * Parses a settings XML text into a list of typed entries. Problems with the document as a whole,
 * such as its size, syntax, nesting or root element, reject it entirely, while a problem inside
 * one entry drops only that entry, which is logged and counted. The checks run from the outside
 * in: the tree is built, its depth is measured, the root is found, and then each child element is
 * read and checked for valid UTF-8.
 */
#include <spdlog/spdlog.h>
#include <pugixml.hpp>

#include "engine/core/LogText.h"
#include "engine/io/SaveStorage.h"
#include "engine/io/SettingsDocument.h"
#include "engine/io/SettingsValueText.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// map > set > string > text is as deep as a real document goes.
constexpr int kMaxNesting = 8;
// pugixml drops a DOCTYPE by default; parse_doctype keeps it as a node so that FindRoot can see
// and refuse it. parse_ws_pcdata_single keeps whitespace that is an element's only content, so a
// string holding a single space does not come back empty.
constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_doctype | pugi::parse_ws_pcdata_single;

// Accepts a null error, so callers need no check of their own. The constant false result may be
// ignored.
bool Fail(std::string* error, std::string message) {
    if (error != nullptr) {
        *error = std::move(message);
    }
    return false;
}

bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

bool IsText(const pugi::xml_node& node) {
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

class DepthCheck : public pugi::xml_tree_walker {
public:
    // Returning false stops the traversal, so tooDeep keeps the value from the offending node.
    // Depth counts from 0 at the top level: map is 0, set 1, string 2 and its text 3, and a node
    // at depth 8 is refused.
    bool for_each(pugi::xml_node&) override {
        tooDeep = depth() >= kMaxNesting;
        return !tooDeep;
    }
    bool tooDeep = false;
};

// Finds the single "map" root; DOCTYPE (and with it any entity declaration) is refused.
pugi::xml_node FindRoot(const pugi::xml_document& doc, std::string* error) {
    pugi::xml_node root;
    // Looks at all top-level nodes even after the root is found, so that a second root is noticed.
    // An empty node is the failure result, and it tests as false.
    for (const pugi::xml_node& node : doc.children()) {
        if (node.type() == pugi::node_doctype) {
            Fail(error, "a DOCTYPE declaration is not accepted");
            return {};
        }
        if (node.type() != pugi::node_element) {
            continue;
        }
        if (root) {
            Fail(error, "more than one root element");
            return {};
        }
        if (std::string_view(node.name()) != "map") {
            Fail(error, std::string("the root element is <") + node.name() + ">, not <map>");
            return {};
        }
        root = node;
    }
    if (!root) {
        Fail(error, "no root element");
    }
    return root;
}

// The text of an element that holds nothing but text; nullopt when it has element children.
std::optional<std::string> TextOf(const pugi::xml_node& element) {
    std::string text;
    for (const pugi::xml_node& child : element.children()) {
        if (!IsText(child)) {
            return std::nullopt;
        }
        // Text may arrive in several pieces: a<![CDATA[b]]>c yields three nodes, joined here to
        // "abc".
        text += child.value();
    }
    return text;
}

std::optional<std::vector<std::string>> SetItemsOf(const pugi::xml_node& element) {
    std::vector<std::string> items;
    for (const pugi::xml_node& child : element.children()) {
        // A set with nothing but a line break inside keeps that break as a text node; skipping it
        // gives an empty set instead of an error.
        if (IsText(child) && IsBlank(child.value())) {
            continue;
        }
        if (child.type() != pugi::node_element || std::string_view(child.name()) != "string") {
            return std::nullopt;
        }
        std::optional<std::string> item = TextOf(child);
        if (!item) {
            return std::nullopt;
        }
        items.push_back(std::move(*item));
    }
    return items;
}

bool ValueFitsKind(std::string_view kind, std::string_view value) {
    if (kind == settings_kind::kInt) {
        return ParseIntText(value).has_value();
    }
    if (kind == settings_kind::kLong) {
        return ParseLongText(value).has_value();
    }
    if (kind == settings_kind::kFloat) {
        return ParseFloatText(value).has_value();
    }
    // Kinds without a numeric form, booleans included, are taken as they stand.
    return true;
}

bool IsUtf8Entry(const SettingsEntry& entry) {
    if (!IsValidUtf8(entry.kind) || !IsValidUtf8(entry.name) || !IsValidUtf8(entry.value)) {
        return false;
    }
    for (const std::string& item : entry.items) {
        if (!IsValidUtf8(item)) {
            return false;
        }
    }
    return true;
}

// Reads one child of the root; returns nullopt with `*problem` set for an entry to skip.
std::optional<SettingsEntry> ReadValue(const pugi::xml_node& element, std::string* problem) {
    SettingsEntry entry;
    entry.kind = element.name();
    const char* name = nullptr;
    const char* value = nullptr;
    // Walks all attributes instead of looking them up by name, because a lookup returns the first
    // match and here the last one has to win.
    for (const pugi::xml_attribute& attribute : element.attributes()) {
        const std::string_view attributeName = attribute.name();
        if (attributeName == "name") {
            name = attribute.value();
        } else if (attributeName == "value") {
            value = attribute.value();
        }
    }
    if (name == nullptr) {
        Fail(problem, "it has no name");
        return std::nullopt;
    }
    entry.name = name;

    if (entry.kind == settings_kind::kSet) {
        std::optional<std::vector<std::string>> items = SetItemsOf(element);
        if (!items) {
            Fail(problem, "a set may only hold <string> elements");
            return std::nullopt;
        }
        entry.items = std::move(*items);
        return entry;
    }
    const bool known = entry.kind == settings_kind::kInt || entry.kind == settings_kind::kLong ||
                       entry.kind == settings_kind::kFloat || entry.kind == settings_kind::kBoolean;
    // Typed kinds must have the attribute, and unknown kinds use it when present: <double
    // value="1.5"> is read here, while <double>1.5</double> goes on to the text branch. A string
    // always goes there, and any value attribute on it is ignored.
    if (known || (entry.kind != settings_kind::kString && value != nullptr)) {
        if (value == nullptr) {
            Fail(problem, "it has no value");
            return std::nullopt;
        }
        if (!ValueFitsKind(entry.kind, value)) {
            Fail(problem, "\"" + LogSafe(value) + "\" is not a valid " + LogSafe(entry.kind));
            return std::nullopt;
        }
        entry.value = value;
        return entry;
    }
    std::optional<std::string> text = TextOf(element);
    if (!text) {
        Fail(problem, "it holds elements instead of text");
        return std::nullopt;
    }
    entry.value = std::move(*text);
    // Records where the value came from, so that an entry of an unknown kind can be told apart
    // from one that used the attribute.
    entry.valueIsText = true;
    return entry;
}

std::optional<SettingsEntry> ReadEntry(const pugi::xml_node& element, std::string* problem) {
    std::optional<SettingsEntry> entry = ReadValue(element, problem);
    // Checked after reading, so one place covers the kind, the name, the value and the set items
    // alike.
    if (entry && !IsUtf8Entry(*entry)) {
        Fail(problem, "its kind, name or value is not valid UTF-8");
        return std::nullopt;
    }
    return entry;
}

}  // namespace

std::optional<SettingsDocument> ParseSettingsDocument(std::string_view xml, std::string* error) {
    // Checked before parsing, so an oversized text never gets a tree built from it.
    if (xml.size() > kMaxStoredFileBytes) {
        Fail(error,
             "the document is larger than " + std::to_string(kMaxStoredFileBytes) + " bytes");
        return std::nullopt;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(xml.data(), xml.size(), kParseOptions, pugi::encoding_auto);
    if (!parsed) {
        Fail(error, std::string("not well-formed XML at byte ") + std::to_string(parsed.offset) +
                        ": " + parsed.description());
        return std::nullopt;
    }
    DepthCheck depth;
    // Covers the whole document, including anything outside the root, and runs before any entry is
    // read.
    doc.traverse(depth);
    if (depth.tooDeep) {
        Fail(error, "elements nested deeper than " + std::to_string(kMaxNesting) + " levels");
        return std::nullopt;
    }
    const pugi::xml_node root = FindRoot(doc, error);
    if (!root) {
        return std::nullopt;
    }

    SettingsDocument document;
    for (const pugi::xml_node& element : root.children()) {
        // Skips stray text between the entries; it is not counted as a skipped entry.
        if (element.type() != pugi::node_element) {
            continue;
        }
        std::string problem;
        std::optional<SettingsEntry> entry = ReadEntry(element, &problem);
        if (entry) {
            document.entries.push_back(std::move(*entry));
        } else {
            ++document.skippedEntries;
            // A missing attribute gives an empty string here, so this works for an entry without a
            // name too. File text goes through LogSafe before it reaches the log.
            spdlog::error("settings document: skipped <{} name=\"{}\" value=\"{}\">{}: {}",
                          LogSafe(element.name()), LogSafe(element.attribute("name").value()),
                          LogSafe(element.attribute("value").value()),
                          LogSafe(element.text().get()), problem);
        }
    }
    return document;
}

}  // namespace engine
