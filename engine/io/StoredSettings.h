#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/io/SaveHealth.h"
#include "engine/io/SaveStorage.h"
#include "engine/io/SettingsDocument.h"

namespace engine {

// The player's progress record: ints, floats and strings by key, kept in an Android
// shared-preferences file. Entries of other kinds found in the file (boolean, long, set, ...)
// are kept and written back unchanged. Changes are written atomically a moment after they are
// made (see Pump), on Save and Flush, and when the store is destroyed; a failed write keeps the
// changes and is retried. Reading a key as another kind than it holds gives the default.
// Before the first write that would lose something the file holds (an entry that could not be
// read, a value replaced by one of another kind), a copy of the file is kept beside it.
class StoredSettings {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kWriteDelay = std::chrono::milliseconds(500);
    static constexpr Clock::duration kRetryDelay = std::chrono::seconds(1);

    // Loads the file at `path`, see Open.
    explicit StoredSettings(std::filesystem::path path);
    ~StoredSettings();
    StoredSettings(const StoredSettings&) = delete;
    StoredSettings& operator=(const StoredSettings&) = delete;

    // Where each write's outcome is reported (not owned; null for nowhere).
    void ReportTo(SaveHealth* health) { health_ = health; }

    // Flushes the current file, then loads `path`. Temporary files left beside it by a write that
    // was cut short are removed. A missing file gives an empty store. A file
    // that cannot be used (unreadable, too large, not a settings document) is moved aside, never
    // deleted, the store starts empty and the result is false. Entries with a bad value are
    // logged and skipped. An empty path gives a store that lives in memory only.
    bool Open(std::filesystem::path path);
    const std::filesystem::path& Path() const { return path_; }

    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.f) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;
    // A key or string holding a NUL character, or that is not UTF-8, cannot be stored; such a
    // call is logged and ignored.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes now if anything changed; true when the file is up to date.
    bool Save();
    // For suspend and quit: the same as Save.
    bool Flush() { return Save(); }
    // Called every frame. Writes once the oldest unsaved change seen by Pump is kWriteDelay old;
    // after a failed write, tries again no sooner than kRetryDelay later.
    void Pump(Clock::time_point now);
    bool IsDirty() const { return dirty_; }
    // The latest write failed and changes are waiting for a retry.
    bool WriteFailing() const { return failedWrites_ > 0; }
    // Where the file was copied before a write that would lose some of it.
    const std::optional<std::filesystem::path>& KeptCopy() const { return keptCopy_; }

    // The whole store as the file's text.
    std::string ExportDocument() const;
    // The parser used for the file itself, for documents that come from elsewhere.
    static std::optional<SettingsDocument> ParseDocument(std::string_view xml, std::string* error);
    // Replaces the whole store with the document and saves. A document that does not parse
    // leaves the store unchanged and returns false; a failed write is retried as usual.
    bool RestoreDocument(std::string_view xml, std::string* error);

    // Where an unusable file was moved when it was opened.
    const std::optional<std::filesystem::path>& MovedAsideTo() const {
        return guard_.MovedAsideTo();
    }

private:
    // Int, float and string are the store's own kinds; other entries are kept as read.
    using Value = std::variant<int, float, std::string, SettingsEntry>;
    using ValueMap = std::map<std::string, Value, std::less<>>;

    static Value ToValue(const SettingsEntry& entry);
    static ValueMap ToValues(const SettingsDocument& document);
    template <class T>
    const T* Find(std::string_view key) const;
    template <class T>
    void Set(std::string_view key, T value);
    bool Write();
    bool KeepCopyIfNeeded(std::string* error);
    void KeepCopyBeforeWrite(const std::string& reason);
    void RecordFailedWrite(const std::string& error);

    std::filesystem::path path_;
    ValueMap values_;
    SaveFileGuard guard_;
    bool dirty_ = false;
    std::optional<Clock::time_point> writeDue_;
    int failedWrites_ = 0;
    SaveHealth* health_ = nullptr;
    // Why the file must be copied before the next write, when it must.
    std::optional<std::string> keepReason_;
    std::optional<std::filesystem::path> keptCopy_;
};

}  // namespace engine
