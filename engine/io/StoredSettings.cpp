/*
 * Holds the settings in a map and mirrors them to one file. Open parses the file into the map;
 * setters and deletions change only the map and set dirty_. Pump and Save lead to Write, which
 * turns the whole map back into text and replaces the file. Before that, Write makes a copy if
 * keepReason_ says that the file holds something the map has lost. A failed write leaves dirty_
 * set, and failedWrites_ then decides the delay and how loudly the next failure is logged.
 */
#include "engine/io/StoredSettings.h"

#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/core/LogText.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/SettingsValueText.h"
#include "engine/ui/Utf8.h"

namespace engine {
namespace {

// XML 1.0 can't express a NUL, even as a character reference, and the document header declares
// UTF-8.
bool Storable(std::string_view text) {
    return text.find('\0') == std::string_view::npos && IsValidUtf8(text);
}

// The value as the file holds it, for the log.
std::string ValueText(const std::variant<int, float, std::string, SettingsEntry>& value) {
    if (const int* i = std::get_if<int>(&value)) {
        return std::to_string(*i);
    }
    if (const float* f = std::get_if<float>(&value)) {
        return FormatFloatText(*f);
    }
    if (const std::string* s = std::get_if<std::string>(&value)) {
        return LogSafe(*s);
    }
    const SettingsEntry& entry = std::get<SettingsEntry>(value);
    return "<" + LogSafe(entry.kind) + "> " + LogSafe(entry.value);
}

template <class T>
bool SameValue(const T& a, const T& b) {
    if constexpr (std::is_same_v<T, float>) {
        // Comparing bits makes a NaN equal to itself, so setting the same one again causes no
        // write. It also tells 0.0 from -0.0, which are written differently.
        return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
    } else {
        return a == b;
    }
}

}  // namespace

StoredSettings::StoredSettings(std::filesystem::path path) {
    Open(std::move(path));
}

StoredSettings::~StoredSettings() {
    // With unsaved changes this still reports to health_, so the object given to ReportTo has to
    // outlive the store.
    Flush();
}

bool StoredSettings::Open(std::filesystem::path path) {
    // Has to come before path_ and values_ change, or the old settings would go to the new path.
    // From the constructor it does nothing, as dirty_ is still false.
    Flush();
    path_ = std::move(path);
    values_.clear();
    guard_.Reset();
    dirty_ = false;
    writeDue_.reset();
    failedWrites_ = 0;
    keepReason_.reset();
    keptCopy_.reset();
    if (path_.empty()) {
        return true;
    }

    RemoveStaleTemporaries(path_);
    const StoredFileRead read = ReadStoredFile(path_);
    if (read.status == StoredFileRead::Status::Missing) {
        return true;
    }
    std::string error = read.error;
    if (read.status == StoredFileRead::Status::Read) {
        const std::optional<SettingsDocument> document = ParseDocument(read.bytes, &error);
        if (document) {
            values_ = ToValues(*document);
            // Skipped entries aren't in values_, so the next write would drop them from the file.
            // The note has to follow the resets above, which would erase it. dirty_ stays false:
            // opening alone doesn't rewrite the file.
            if (document->skippedEntries > 0) {
                KeepCopyBeforeWrite(std::to_string(document->skippedEntries) +
                                    " entries could not be read");
            }
            return true;
        }
    }
    // Reached both when reading failed and when the text did not parse; in the second case
    // ParseDocument was given error to fill in.
    guard_.SetAside(path_, error);
    return false;
}

StoredSettings::Value StoredSettings::ToValue(const SettingsEntry& entry) {
    // The parser has checked that int and float values read.
    if (entry.kind == settings_kind::kInt) {
        return *ParseIntText(entry.value);
    }
    if (entry.kind == settings_kind::kFloat) {
        return *ParseFloatText(entry.value);
    }
    if (entry.kind == settings_kind::kString) {
        return entry.value;
    }
    // Kept whole, items and valueIsText included, so that ExportDocument can hand it back as it
    // was read.
    return entry;
}

StoredSettings::ValueMap StoredSettings::ToValues(const SettingsDocument& document) {
    ValueMap values;
    for (const SettingsEntry& entry : document.entries) {
        // If a name occurs twice, the later entry wins.
        values.insert_or_assign(entry.name, ToValue(entry));
    }
    return values;
}

template <class T>
const T* StoredSettings::Find(std::string_view key) const {
    const auto found = values_.find(key);
    // get_if gives null for a value of another kind, so the getters treat it like an absent key,
    // although HasKey still returns true for it.
    return found == values_.end() ? nullptr : std::get_if<T>(&found->second);
}

template <class T>
void StoredSettings::Set(std::string_view key, T value) {
    if (!Storable(key)) {
        spdlog::error("settings: the key \"{}\" has a NUL character or is not UTF-8; ignored",
                      LogSafe(key));
        return;
    }
    const auto found = values_.find(key);
    if (found == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        const T* old = std::get_if<T>(&found->second);
        // Returning before dirty_ is set lets callers store an unchanged value every frame without
        // causing a write.
        if (old != nullptr && SameValue(*old, value)) {
            return;
        }
        if (old == nullptr) {
            // Has to run before the assignment below, because the reason quotes the old value.
            KeepCopyBeforeWrite("\"" + LogSafe(key) + "\" held " + ValueText(found->second) +
                                ", a value of another kind, which is replaced");
        }
        found->second = std::move(value);
    }
    dirty_ = true;
}

int StoredSettings::GetInt(std::string_view key, int def) const {
    const int* value = Find<int>(key);
    return value != nullptr ? *value : def;
}

float StoredSettings::GetFloat(std::string_view key, float def) const {
    const float* value = Find<float>(key);
    return value != nullptr ? *value : def;
}

std::string StoredSettings::GetString(std::string_view key, std::string_view def) const {
    const std::string* value = Find<std::string>(key);
    return value != nullptr ? *value : std::string(def);
}

void StoredSettings::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void StoredSettings::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

void StoredSettings::SetString(std::string_view key, std::string_view value) {
    // Set checks only the key, so the string's content is checked here.
    if (!Storable(value)) {
        spdlog::error(
            "settings: the value of \"{}\" has a NUL character or is not UTF-8 and cannot be "
            "stored; ignored",
            LogSafe(key));
        return;
    }
    Set(key, std::string(value));
}

bool StoredSettings::HasKey(std::string_view key) const {
    return values_.contains(key);
}

void StoredSettings::DeleteKey(std::string_view key) {
    const auto found = values_.find(key);
    // Deleting an absent key leaves dirty_ alone, so no write follows.
    if (found != values_.end()) {
        values_.erase(found);
        dirty_ = true;
    }
}

void StoredSettings::DeleteAll() {
    if (!values_.empty()) {
        values_.clear();
        dirty_ = true;
    }
}

bool StoredSettings::Save() {
    // Ignores the delays that Pump keeps: with changes pending, each call tries to write at once.
    return !dirty_ || Write();
}

void StoredSettings::Pump(Clock::time_point now) {
    if (!dirty_) {
        return;
    }
    // The time is set once and later changes don't move it, so a value that changes every frame is
    // still written. A change first seen at 0 ms is due at 500 ms; if that write fails, the next
    // try is due one second after it.
    if (!writeDue_) {
        writeDue_ = now + (failedWrites_ > 0 ? kRetryDelay : kWriteDelay);
    }
    if (now >= *writeDue_ && !Write()) {
        // Needed because the failed Write has just cleared writeDue_. After a failed Save it stays
        // empty, and the next Pump sets it from failedWrites_ above.
        writeDue_ = now + kRetryDelay;
    }
}

bool StoredSettings::Write() {
    if (path_.empty()) {  // kept in memory only
        dirty_ = false;
        return true;
    }
    // While the unusable file still sits at path_, writing would replace it, so the changes wait
    // in memory.
    if (!guard_.ReadyToWrite()) {
        RecordFailedWrite("the unusable file in its place could not be moved aside");
        return false;
    }
    std::string error;
    // The copy has to come first, as the write replaces the file it is made from. If copying
    // fails, the write is not attempted and the file stays as it was.
    if (!KeepCopyIfNeeded(&error) || !WriteFileAtomically(path_, ExportDocument(), &error)) {
        RecordFailedWrite(error);
        return false;
    }
    if (health_ != nullptr) {
        health_->Report(path_.string(), true);
    }
    if (failedWrites_ > 0) {
        spdlog::info("settings saved to '{}' after {} failed attempts", path_.string(),
                     failedWrites_);
    }
    dirty_ = false;
    writeDue_.reset();
    failedWrites_ = 0;
    return true;
}

void StoredSettings::KeepCopyBeforeWrite(const std::string& reason) {
    // Allows at most one copy per opened file: the first reason stands until the copy is made, and
    // later ones are ignored until Open resets both fields.
    if (path_.empty() || keepReason_ || keptCopy_) {
        return;
    }
    spdlog::error("settings: {}; '{}' will be copied aside before it is next written", reason,
                  path_.string());
    keepReason_ = reason;
}

bool StoredSettings::KeepCopyIfNeeded(std::string* error) {
    if (!keepReason_) {
        return true;
    }
    std::error_code ec;
    // With no file there is nothing to lose. Dropping the reason keeps a later write from copying
    // the file that this one is about to create.
    if (!std::filesystem::exists(path_, ec)) {
        keepReason_.reset();
        return true;
    }
    keptCopy_ = CopyFileAside(path_, std::chrono::system_clock::now(), error);
    // keepReason_ stays set, so the retry attempts the copy again before it writes.
    if (!keptCopy_) {
        return false;
    }
    spdlog::error("settings: kept a copy of '{}' as '{}' ({})", path_.string(), keptCopy_->string(),
                  *keepReason_);
    keepReason_.reset();
    return true;
}

// Only the first failure of a run of them is an error; retries would otherwise flood the log.
void StoredSettings::RecordFailedWrite(const std::string& error) {
    if (health_ != nullptr) {
        health_->Report(path_.string(), false, error);
    }
    if (failedWrites_ == 0) {
        spdlog::error("could not save settings to '{}': {}; changes are kept and retried",
                      path_.string(), error);
    } else {
        spdlog::debug("settings save retry {} failed: {}", failedWrites_, error);
    }
    // Counted after logging, so the first failure is the error and the second is logged as retry
    // 1.
    ++failedWrites_;
    // Drops a time set before the failure. If Save failed 490 ms into the wait, Pump would
    // otherwise try again at 500 ms instead of a full kRetryDelay later.
    writeDue_.reset();
}

std::string StoredSettings::ExportDocument() const {
    std::vector<SettingsEntry> entries;
    entries.reserve(values_.size());
    // The map is sorted by key, so the same settings give the same text whatever order they were
    // set in.
    for (const auto& [key, value] : values_) {
        SettingsEntry entry;
        if (const int* i = std::get_if<int>(&value)) {
            entry.kind = settings_kind::kInt;
            entry.value = std::to_string(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            entry.kind = settings_kind::kFloat;
            entry.value = FormatFloatText(*f);
        } else if (const std::string* s = std::get_if<std::string>(&value)) {
            entry.kind = settings_kind::kString;
            entry.value = *s;
            entry.valueIsText = true;
        } else {
            entry = std::get<SettingsEntry>(value);
        }
        // Set after the branches, because the last one overwrites the whole entry.
        entry.name = key;
        entries.push_back(std::move(entry));
    }
    return WriteSettingsDocument(entries);
}

std::optional<SettingsDocument> StoredSettings::ParseDocument(std::string_view xml,
                                                              std::string* error) {
    return ParseSettingsDocument(xml, error);
}

bool StoredSettings::RestoreDocument(std::string_view xml, std::string* error) {
    std::string reason;
    // Parsed into a local first, so a refused document never touches values_.
    const std::optional<SettingsDocument> document = ParseDocument(xml, &reason);
    if (!document) {
        spdlog::error("settings restore refused, the store is unchanged: {}", reason);
        // The caller may pass null; the reason is logged either way.
        if (error != nullptr) {
            *error = std::move(reason);
        }
        return false;
    }
    values_ = ToValues(*document);
    dirty_ = true;
    // The result isn't needed: if the write fails, dirty_ stays set and Pump tries again. So true
    // means that the document was taken over, not that it is on disk.
    Save();
    return true;
}

}  // namespace engine
