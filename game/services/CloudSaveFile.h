#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/SettingsDocument.h"

// A downloaded cloud save is outside input: it is checked in full before any of it is used, and
// then merged into the stored settings key by key.
namespace game::cloud_save {

inline constexpr std::size_t kMaxFileBytes = 16u * 1024u * 1024u;
// Stored gold above this locks the start screen (the data-error dialog).
inline constexpr int kGoldCeiling = 900000000;
inline constexpr std::int64_t kUploadWaitSeconds = 108000;    // 30 hours
inline constexpr std::int64_t kDownloadWaitSeconds = 129600;  // 36 hours

// The parsed file, or none with `*error` set: larger than kMaxFileBytes, not a settings
// document (a DOCTYPE, and with it any entity, is refused), or a "GameGold" above the ceiling.
// `error` may be null.
std::optional<engine::SettingsDocument> Check(std::string_view bytes, std::string* error);

// Writes the file's int and string entries into the stored settings, one key at a time: keys the
// file lacks keep their values, "DOWNLOAD_NEXT_TIME" is never written, an int entry whose value
// is not a number is skipped, other kinds are ignored. "SaveDataPrefs" then follows a non-empty
// "SaveDataCloud". Returns the number of keys written. Does not flush.
int Merge(const engine::SettingsDocument& document);

// The file's "UPLOAD_NEXT_TIME", when it has a usable one (see ReadNextTime).
std::optional<std::string> UploadNextTime(const engine::SettingsDocument& document,
                                          std::int64_t now);

// A stored next-allowed time: Unix seconds, at most `longestWait` after now. Anything else (not
// a number, too far ahead) counts as no time at all; a bad one is logged under `key`.
std::optional<std::int64_t> ReadNextTime(std::string_view key, std::string_view text,
                                         std::int64_t now, std::int64_t longestWait);

}  // namespace game::cloud_save
