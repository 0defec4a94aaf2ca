/*
 * Vets a downloaded settings file and moves its values into the stored settings. Check comes first
 * and changes nothing stored; its document then goes to Merge for a full restore, or to
 * UploadNextTime when only the upload throttle is wanted. ReadNextTime is the common reader for
 * both throttle times, whether they come from a file or from the stored settings. Merge leaves
 * flushing to its caller.
 */
#include "game/services/CloudSaveFile.h"

#include <spdlog/spdlog.h>

#include "engine/io/PlayerPrefs.h"
#include "engine/io/SettingsValueText.h"
#include "engine/io/StoredSettings.h"

namespace game::cloud_save {
namespace {

using engine::SettingsEntry;
namespace kind = engine::settings_kind;

// The last entry of the name, as the stored settings read it.
const SettingsEntry* Last(const engine::SettingsDocument& document, std::string_view name) {
    // The scan runs to the end so that the last duplicate wins. The result points into the
    // document and is valid only as long as its entries are.
    const SettingsEntry* found = nullptr;
    for (const SettingsEntry& entry : document.entries) {
        if (entry.name == name) {
            found = &entry;
        }
    }
    return found;
}

// Maps three substitute characters back to '+', '/' and '=', so "a_b-c." becomes "a+b/c=". The
// length stays the same.
std::string RestoredPrefs(std::string text) {
    for (char& c : text) {
        c = c == '_' ? '+' : c == '-' ? '/' : c == '.' ? '=' : c;
    }
    return text;
}

}  // namespace

std::optional<engine::SettingsDocument> Check(std::string_view bytes, std::string* error) {
    std::string unused;
    if (error == nullptr) {
        error = &unused;
    }
    // Size is tested before parsing, so an oversized file costs no parse.
    if (bytes.size() > kMaxFileBytes) {
        *error = "the file has " + std::to_string(bytes.size()) + " bytes, more than " +
                 std::to_string(kMaxFileBytes);
        return std::nullopt;
    }
    std::optional<engine::SettingsDocument> document =
        engine::StoredSettings::ParseDocument(bytes, error);
    if (!document) {
        *error = "it is not a settings file: " + *error;
        return std::nullopt;
    }
    if (const SettingsEntry* gold = Last(*document, "GameGold");
        gold != nullptr && gold->kind == kind::kInt) {
        const std::optional<int> value = engine::ParseIntText(gold->value);
        // Exactly 900000000 passes and 900000001 is refused. A GameGold that does not parse as an
        // int passes here, and Merge skips it later.
        if (value && *value > kGoldCeiling) {
            *error = "its GameGold " + gold->value + " is above " + std::to_string(kGoldCeiling);
            return std::nullopt;
        }
    }
    return document;
}

// Entries are applied in file order, so a later valid duplicate overwrites an earlier one, and
// both add to the returned count.
int Merge(const engine::SettingsDocument& document) {
    int written = 0;
    for (const SettingsEntry& entry : document.entries) {
        if (entry.name.empty() || entry.name == "DOWNLOAD_NEXT_TIME") {
            continue;
        }
        if (entry.kind == kind::kInt) {
            const std::optional<int> value = engine::ParseIntText(entry.value);
            if (!value) {
                spdlog::warn("cloud save: {} = \"{}\" is not a number; kept the local value",
                             entry.name, entry.value);
                continue;
            }
            engine::PlayerPrefs::SetInt(entry.name, *value);
            ++written;
        } else if (entry.kind == kind::kString) {
            engine::PlayerPrefs::SetString(entry.name, entry.value);
            ++written;
        }
    }
    // Read back from the stored settings after the loop, so a local "SaveDataCloud" is used when
    // the file has none.
    const std::string cloud = engine::PlayerPrefs::GetString("SaveDataCloud");
    if (!cloud.empty()) {
        engine::PlayerPrefs::SetString("SaveDataPrefs", RestoredPrefs(cloud));
    }
    return written;
}

std::optional<std::string> UploadNextTime(const engine::SettingsDocument& document,
                                          std::int64_t now) {
    // The original text is returned rather than the parsed number. A time already past is returned
    // too, because ReadNextTime limits only how far ahead it may lie.
    const SettingsEntry* entry = Last(document, "UPLOAD_NEXT_TIME");
    if (entry == nullptr || entry->kind != kind::kString || entry->value.empty() ||
        !ReadNextTime("UPLOAD_NEXT_TIME", entry->value, now, kUploadWaitSeconds)) {
        return std::nullopt;
    }
    return entry->value;
}

std::optional<std::int64_t> ReadNextTime(std::string_view key, std::string_view text,
                                         std::int64_t now, std::int64_t longestWait) {
    if (text.empty()) {
        return std::nullopt;
    }
    const std::optional<std::int64_t> next = engine::ParseLongText(text);
    if (!next) {
        spdlog::error("cloud save: {} \"{}\" is not a time; treated as none", key, text);
        return std::nullopt;
    }
    // With now 1000000 and a wait of 108000, 1108000 is accepted and 1108001 is not. Past times
    // are returned, so callers still compare the result with now.
    if (*next > now + longestWait) {
        spdlog::error("cloud save: {} {} is more than {} s ahead; treated as none", key, *next,
                      longestWait);
        return std::nullopt;
    }
    return next;
}

}  // namespace game::cloud_save
