#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The stored-settings document: an Android shared-preferences XML file, a root "map" of typed
// entries such as <int name="Level" value="3" /> and <string name="K">text</string>.
namespace engine {

namespace settings_kind {
inline constexpr std::string_view kInt = "int";
inline constexpr std::string_view kLong = "long";
inline constexpr std::string_view kFloat = "float";
inline constexpr std::string_view kBoolean = "boolean";
inline constexpr std::string_view kString = "string";
inline constexpr std::string_view kSet = "set";
}  // namespace settings_kind

struct SettingsEntry {
    // The element name: one of settings_kind, or another kind kept as it came.
    std::string kind;
    std::string name;
    // The "value" attribute, or the element text for strings and for other kinds without one.
    std::string value;
    // The members of a set.
    std::vector<std::string> items;
    // How an entry of another kind carried its value; fixed by the kind for the known ones.
    bool valueIsText = false;

    bool operator==(const SettingsEntry&) const = default;
};

struct SettingsDocument {
    // In document order; a name may repeat (a later entry wins when loaded into a store).
    std::vector<SettingsEntry> entries;
    // Entries left out because they could not be read; writing the store back would lose them.
    int skippedEntries = 0;
};

// Accepts only a well-formed document with a single "map" root, no DOCTYPE, a bounded nesting
// depth and at most kMaxStoredFileBytes; otherwise returns nullopt with `*error` set. Entries
// whose value does not fit their kind (an int that is not a number, a missing name, text that
// is not UTF-8, ...) are logged, counted and left out; the rest are kept. Of repeated attributes,
// the last one counts.
std::optional<SettingsDocument> ParseSettingsDocument(std::string_view xml, std::string* error);

// The exact text Android writes for these entries, in the given order. Kinds are written as
// element names, so they must be settings_kind values or names read from a document.
std::string WriteSettingsDocument(std::span<const SettingsEntry> entries);

}  // namespace engine
