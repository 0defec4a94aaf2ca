/*
 * Replaces files by way of a temporary sibling and a rename. The order carries the guarantee:
 * write, fsync, close, rename, then fsync of the folder, with the temporary unlinked if a step up
 * to the rename fails. Errors travel as a false result plus an optional message, both produced by
 * one helper. The clean-up of leftovers recognises names by the infix and suffix length the writer
 * uses, so the two have to change together.
 */
#include "engine/io/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

#include <spdlog/spdlog.h>

namespace engine {
namespace {

class ScopedFd {
public:
    explicit ScopedFd(int fd) : fd_(fd) {}
    ~ScopedFd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    ScopedFd(const ScopedFd&) = delete;
    ScopedFd& operator=(const ScopedFd&) = delete;

    int Get() const { return fd_; }
    // Closes now so that a failing close (a delayed write error) can be reported.
    bool Close() {
        // The member is cleared before the close so that the destructor cannot close the same
        // number again, by which time it may belong to another file.
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// The result is false in every case, so callers can return or assign it directly; a null error
// drops the message.
bool Fail(std::string* error, std::string message) {
    if (error != nullptr) {
        *error = std::move(message);
    }
    return false;
}

// Reads errno, so it has to run before another call can change it.
std::string ErrnoText(const char* what, const std::filesystem::path& path) {
    return std::string(what) + " '" + path.string() + "': " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // write may take fewer bytes than asked: if 4 of 10 are accepted, the loop goes round
        // again with the remaining 6.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            // A signal arrived before anything was written, so the same bytes are tried again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Makes the rename itself durable. The new file is already in place when this runs, so a
// failure is only worth a warning.
void SyncFolder(const std::filesystem::path& folder) {
    const ScopedFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0 || ::fsync(fd.Get()) != 0) {
        spdlog::warn("{}", ErrnoText("could not sync folder", folder));
    }
}

// Writes, flushes and closes a fresh temporary file; the caller removes it on failure.
bool WriteTemporary(const ScopedFd& fd, const std::filesystem::path& path, std::string_view bytes,
                    std::string* error) {
    if (!WriteAll(fd.Get(), bytes)) {
        return Fail(error, ErrnoText("could not write", path));
    }
    if (::fsync(fd.Get()) != 0) {
        return Fail(error, ErrnoText("could not flush", path));
    }
    // The descriptor is still open here; the callers close it themselves so that they can report a
    // failing close.
    return true;
}

constexpr std::string_view kTemporaryInfix = ".tmp-";
constexpr std::size_t kTemporarySuffixLength = 6;  // the XXXXXX of mkostemp

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                         std::string* error) {
    if (!target.has_filename()) {
        return Fail(error, "'" + target.string() + "' does not name a file");
    }
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        return Fail(error, "could not create folder '" + folder.string() + "': " + ec.message());
    }

    // The temporary sits in the target's own folder because rename cannot replace a file across
    // file systems.
    const std::string pattern =
        (folder / target.filename()).string() + std::string(kTemporaryInfix) + "XXXXXX";
    std::vector<char> tempName(pattern.begin(), pattern.end());
    tempName.push_back('\0');
    ScopedFd fd(::mkostemp(tempName.data(), O_CLOEXEC));
    if (fd.Get() < 0) {
        return Fail(error, ErrnoText("could not create a temporary file for", target));
    }
    const std::filesystem::path tempPath(tempName.data());

    bool ok = WriteTemporary(fd, tempPath, bytes, error);
    // Close stands first in the condition so that it runs even after a failed write, while ok
    // keeps the earlier message from being overwritten.
    if (!fd.Close() && ok) {
        ok = Fail(error, ErrnoText("could not close", tempPath));
    }
    if (ok && std::rename(tempPath.c_str(), target.c_str()) != 0) {
        ok = Fail(error, ErrnoText("could not replace", target));
    }
    if (!ok) {
        ::unlink(tempPath.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

int RemoveStaleTemporaries(const std::filesystem::path& target) {
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    const std::string prefix = target.filename().string() + std::string(kTemporaryInfix);
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // For a target "a.json" the prefix "a.json.tmp-" has 11 characters, so only regular files
        // whose names have exactly 17 and start with it are removed.
        if (name.size() != prefix.size() + kTemporarySuffixLength || !name.starts_with(prefix) ||
            !entry.is_regular_file(ec)) {
            continue;
        }
        if (std::filesystem::remove(entry.path(), ec)) {
            spdlog::warn("removed '{}', left by a write that was cut short", entry.path().string());
            ++removed;
        } else {
            spdlog::warn("could not remove the stale '{}': {}", entry.path().string(),
                         ec.message());
        }
    }
    return removed;
}

bool CheckFolderWritable(const std::filesystem::path& folder, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        return Fail(error, "could not create folder '" + folder.string() + "': " + ec.message());
    }
    // mkostemp fills in the X characters in place, so afterwards this string holds the probe's
    // real name.
    std::string pattern = (folder / ".write-check-XXXXXX").string();
    ScopedFd fd(::mkostemp(pattern.data(), O_CLOEXEC));
    if (fd.Get() < 0) {
        return Fail(error, ErrnoText("cannot create files in", folder));
    }
    const std::filesystem::path probe(pattern);
    bool ok = WriteTemporary(fd, probe, "probe", error);
    if (!fd.Close() && ok) {
        ok = Fail(error, ErrnoText("could not close", probe));
    }
    ::unlink(probe.c_str());
    return ok;
}

}  // namespace engine
