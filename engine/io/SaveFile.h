#pragma once

#include <concepts>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/io/SaveHealth.h"
#include "engine/io/SaveStorage.h"

namespace engine {

template <class T>
concept SaveFileValue = std::same_as<T, int> || std::same_as<T, float> || std::same_as<T, bool> ||
    std::same_as<T, std::string> || std::same_as<T, std::vector<int>> ||
    std::same_as<T, std::map<int, std::vector<int>>>;

// The keyed save file: typed values by key in one JSON file, for what the stored settings cannot
// hold (such as an int → int-array dictionary). The whole file is rewritten atomically on every
// change. A file that cannot be used is moved aside, never deleted, and the store starts empty.
class SaveFile {
public:
    // Loads the file at `path`, see Open.
    explicit SaveFile(std::filesystem::path path);
    // Retries a write that failed earlier.
    ~SaveFile();
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // Where each write's outcome is reported (not owned; null for nowhere).
    void ReportTo(SaveHealth* health) { health_ = health; }

    // Loads `path`; false when the file was unusable and has been moved aside. Temporary files
    // left beside it by a write that was cut short are removed. An empty path gives a store that
    // lives in memory only.
    bool Open(std::filesystem::path path);
    const std::filesystem::path& Path() const { return path_; }

    // The value under `key`, or `def` when there is none; a value of another shape is logged
    // and gives `def` too.
    template <SaveFileValue T>
    T Load(std::string_view key, T def) const;
    // Stores the value and writes the file; false (logged) when the value cannot be stored (a
    // float that is not finite, text that is not UTF-8) or the write failed. A failed write
    // keeps the value in memory and is retried by the next change or Flush.
    template <SaveFileValue T>
    bool Save(std::string_view key, const T& value);
    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    // Writes if an earlier write failed; true when the file is up to date.
    bool Flush();
    // The latest write failed and the change is waiting for a retry.
    bool WriteFailing() const { return writeFailing_; }

    const std::optional<std::filesystem::path>& MovedAsideTo() const {
        return guard_.MovedAsideTo();
    }

private:
    bool Store(std::string_view key, nlohmann::json value);
    bool Write();

    std::filesystem::path path_;
    nlohmann::json root_ = nlohmann::json::object();
    SaveFileGuard guard_;
    bool dirty_ = false;
    bool writeFailing_ = false;
    SaveHealth* health_ = nullptr;
};

}  // namespace engine
