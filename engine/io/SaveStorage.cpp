/*
 * Reads stored files whole within a size limit and gets unusable ones out of the way under a new,
 * unused name. Reading reports a missing file separately from an unusable one, so that a fresh
 * start is not treated as damage. The guard builds on the move: it remembers a path that still has
 * to go, and each request to write retries the move until it succeeds or the file has vanished.
 */
#include "engine/io/SaveStorage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <spdlog/spdlog.h>

#include "engine/io/AtomicFile.h"

namespace engine {
namespace {

// Bounds the search for a free name: the plain name first, then the suffixes -1 to -999.
constexpr int kMaxAsideAttempts = 1000;

StoredFileRead Unusable(std::string error) {
    StoredFileRead result;
    result.status = StoredFileRead::Status::Unusable;
    result.error = std::move(error);
    return result;
}

// Gives 16 characters for a four-digit year, well within the buffer. The resolution is one second,
// so two files set aside within the same second get the same stamp and need the callers' numeric
// suffix.
std::string UtcStamp(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Renames without replacing an existing file. Returns 0, or the errno of the failure.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#if defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // These two mean that the file system or kernel does not support the flag, so the check below
    // takes over. Any other errno, EEXIST included, is the real answer.
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
#endif
    // Folders that cannot rename without replacing: check first (only this process writes here).
    struct stat existing {};
    // lstat does not follow links, so even a dangling symlink counts as a taken name; plain rename
    // would silently replace it.
    if (::lstat(to.c_str(), &existing) == 0) {
        return EEXIST;
    }
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

}  // namespace

StoredFileRead ReadStoredFile(const std::filesystem::path& path, std::uintmax_t maxBytes) {
    // Non-blocking so that a FIFO in the file's place cannot hang the game.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {  // no file, or no folder for one
            return {};
        }
        return Unusable(std::string("cannot open it: ") + std::strerror(errno));
    }
    // Closes the descriptor on every return below, the error paths included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    struct stat info {};
    // Asks the open descriptor rather than the path, so the checks apply to the very file that is
    // read, even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        return Unusable(std::string("cannot inspect it: ") + std::strerror(errno));
    }
    // Opening a folder read-only succeeds, so folders have to be turned away here, along with
    // FIFOs and devices.
    if (!S_ISREG(info.st_mode)) {
        return Unusable("it is not a regular file");
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        return Unusable("it is " + std::to_string(info.st_size) + " bytes, more than the " +
                        std::to_string(maxBytes) + " accepted");
    }

    StoredFileRead result;
    result.status = StoredFileRead::Status::Read;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Unusable(std::string("cannot read it: ") + std::strerror(errno));
        }
        if (got == 0) {
            return result;
        }
        // The size seen by fstat may be outdated by now, so the limit is applied again before each
        // append. Exactly maxBytes bytes are still accepted.
        if (result.bytes.size() + static_cast<size_t>(got) > maxBytes) {
            return Unusable("it grew past the " + std::to_string(maxBytes) +
                            " bytes accepted while being read");
        }
        result.bytes.append(buffer, static_cast<size_t>(got));
    }
}

std::optional<std::filesystem::path> MoveFileAside(const std::filesystem::path& path,
                                                   std::chrono::system_clock::time_point now,
                                                   std::string* error) {
    const std::string base = path.string() + ".corrupt-" + UtcStamp(now);
    int failure = 0;
    for (int n = 0; n < kMaxAsideAttempts; ++n) {
        const std::filesystem::path aside(n == 0 ? base : base + "-" + std::to_string(n));
        failure = RenameNoReplace(path, aside);
        if (failure == 0) {
            return aside;
        }
        // Only a taken name is worth another number; any other failure would come back with the
        // next name, so the loop ends and that errno is reported.
        if (failure != EEXIST && failure != ENOTEMPTY) {
            break;
        }
    }
    if (error != nullptr) {
        *error = "could not move '" + path.string() + "' aside: " + std::strerror(failure);
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> CopyFileAside(const std::filesystem::path& path,
                                                   std::chrono::system_clock::time_point now,
                                                   std::string* error) {
    // The content is read before a name is chosen, so the default size limit applies and an
    // unreadable file leaves no copy behind.
    const StoredFileRead read = ReadStoredFile(path);
    if (read.status != StoredFileRead::Status::Read) {
        if (error != nullptr) {
            *error = "could not read '" + path.string() + "' to keep a copy: " +
                     (read.status == StoredFileRead::Status::Missing ? "it is gone" : read.error);
        }
        return std::nullopt;
    }
    const std::string base = path.string() + ".kept-" + UtcStamp(now);
    for (int n = 0; n < kMaxAsideAttempts; ++n) {
        const std::filesystem::path copy(n == 0 ? base : base + "-" + std::to_string(n));
        struct stat existing {};
        if (::lstat(copy.c_str(), &existing) == 0) {
            continue;
        }
        // A failed write ends the attempt instead of moving on to the next number; the error text
        // then comes from WriteFileAtomically.
        if (!WriteFileAtomically(copy, read.bytes, error)) {
            return std::nullopt;
        }
        return copy;
    }
    if (error != nullptr) {
        *error = "no free name to keep a copy of '" + path.string() + "'";
    }
    return std::nullopt;
}

void SaveFileGuard::SetAside(const std::filesystem::path& path, const std::string& reason) {
    spdlog::error("'{}' is unusable: {}", path.string(), reason);
    // Set before TryMove, which works on pending_ and clears it once the file is out of the way.
    pending_ = path;
    failureLogged_ = false;
    TryMove();
}

bool SaveFileGuard::ReadyToWrite() {
    return !pending_ || TryMove();
}

void SaveFileGuard::Reset() {
    pending_.reset();
    movedAsideTo_.reset();
    failureLogged_ = false;
}

bool SaveFileGuard::TryMove() {
    std::error_code ec;
    // symlink_status looks at the link itself, so a broken symlink still counts as present and is
    // moved. If the file is gone, nothing can be overwritten and writing may go ahead.
    if (std::filesystem::symlink_status(*pending_, ec).type() ==
        std::filesystem::file_type::not_found) {
        spdlog::warn("'{}' disappeared before it could be moved aside", pending_->string());
        pending_.reset();
        return true;
    }
    std::string error;
    movedAsideTo_ = MoveFileAside(*pending_, std::chrono::system_clock::now(), &error);
    if (!movedAsideTo_) {
        // The move is retried on every write attempt, so the failure is logged once per SetAside
        // instead of each time.
        if (!failureLogged_) {
            spdlog::error("{}; nothing will be written over it until it can be moved", error);
            failureLogged_ = true;
        }
        return false;
    }
    spdlog::error("moved the unusable '{}' to '{}'; starting from defaults", pending_->string(),
                  movedAsideTo_->string());
    // Cleared only after the log line above, which still needs the old path.
    pending_.reset();
    return true;
}

}  // namespace engine
