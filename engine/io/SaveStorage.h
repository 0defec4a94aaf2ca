#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

// File handling shared by the stored settings and the keyed save file: a bounded read, and
// moving an unusable file out of the way without ever deleting or overwriting anything.
namespace engine {

// Larger stored files are treated as damaged without being read into memory.
inline constexpr std::uintmax_t kMaxStoredFileBytes = 16u * 1024u * 1024u;

struct StoredFileRead {
    enum class Status {
        Missing,   // no file: a fresh store
        Read,      // `bytes` holds the whole file
        Unusable,  // too large, not a regular file or unreadable; `error` says which
    };
    Status status = Status::Missing;
    std::string bytes;
    std::string error;
};

StoredFileRead ReadStoredFile(const std::filesystem::path& path,
                              std::uintmax_t maxBytes = kMaxStoredFileBytes);

// Renames `path` to "<name>.corrupt-<UTC time>" in the same folder, adding "-1", "-2", ... when
// that name is taken. Returns the new path, or nullopt with `*error` set when it failed.
std::optional<std::filesystem::path> MoveFileAside(const std::filesystem::path& path,
                                                   std::chrono::system_clock::time_point now,
                                                   std::string* error);

// Writes a copy of `path` to "<name>.kept-<UTC time>" in the same folder (adding "-1", "-2",
// ... when that name is taken) and leaves the file itself in place. Returns the copy's path, or
// nullopt with `*error` set when it failed.
std::optional<std::filesystem::path> CopyFileAside(const std::filesystem::path& path,
                                                   std::chrono::system_clock::time_point now,
                                                   std::string* error);

// Keeps track of an unusable file that must be moved aside before the store may write its own
// file in its place, so that a failed move never leads to the old data being overwritten.
class SaveFileGuard {
public:
    // Moves `path` aside now (logging why and where to) and remembers it if that failed.
    void SetAside(const std::filesystem::path& path, const std::string& reason);
    // True when nothing is left to move aside; otherwise retries the move.
    bool ReadyToWrite();
    void Reset();

    const std::optional<std::filesystem::path>& MovedAsideTo() const { return movedAsideTo_; }

private:
    bool TryMove();

    std::optional<std::filesystem::path> pending_;
    std::optional<std::filesystem::path> movedAsideTo_;
    bool failureLogged_ = false;
};

}  // namespace engine
