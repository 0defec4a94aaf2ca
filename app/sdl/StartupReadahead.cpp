#include "app/sdl/StartupReadahead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <unordered_set>
#include <utility>

#include <spdlog/spdlog.h>

#include "engine/io/AtomicFile.h"

namespace app {

namespace {

constexpr std::string_view kDeleted = " (deleted)";

// The path a line of /proc/self/maps names, after its five fields; empty for an anonymous or
// special mapping ([heap], [vdso]) and for a file deleted since it was mapped.
std::string_view MappedPath(std::string_view line) {
    std::size_t at = 0;
    for (int field = 0; field < 5; ++field) {
        at = line.find(' ', at);
        if (at == std::string_view::npos) {
            return {};
        }
        at = line.find_first_not_of(' ', at);
        if (at == std::string_view::npos) {
            return {};
        }
    }
    const std::string_view path = line.substr(at);
    if (!path.starts_with('/') || path.ends_with(kDeleted)) {
        return {};
    }
    return path;
}

// Whether a mapped path is a file on disk worth reading ahead, rather than a device, a shared
// memory object or a process file.
bool IsOnDisk(std::string_view path) {
    for (const std::string_view special : {"/dev/", "/proc/", "/sys/", "/memfd:"}) {
        if (path.starts_with(special)) {
            return false;
        }
    }
    return true;
}

std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

// The files mapped now, then those held open that are not (such as the UI font, which the
// font library reads as it goes).
std::vector<std::string> InUseNow() {
    std::vector<std::string> files = MappedFilesIn(ReadWhole("/proc/self/maps"));
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        std::error_code unread;
        const std::string target = std::filesystem::read_symlink(entry.path(), unread).string();
        if (!unread && target.starts_with('/') && IsOnDisk(target) &&
            std::find(files.begin(), files.end(), target) == files.end()) {
            files.push_back(target);
        }
    }
    return files;
}

// Asks the kernel to read the whole file into memory without waiting for it here. Opened
// without blocking, so that a list naming a pipe cannot hold the thread.
void ReadFileAhead(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return;
    }
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        static_cast<void>(::posix_fadvise(fd, 0, 0, POSIX_FADV_WILLNEED));
    }
    ::close(fd);
}

}  // namespace

std::vector<std::string> MappedFilesIn(std::string_view maps) {
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < maps.size();) {
        const std::size_t end = std::min(maps.find('\n', at), maps.size());
        lines.push_back(maps.substr(at, end - at));
        at = end + 1;
    }
    std::vector<std::string> files;
    std::unordered_set<std::string_view> seen;
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        const std::string_view path = MappedPath(*line);
        if (!path.empty() && IsOnDisk(path) && seen.insert(path).second) {
            files.emplace_back(path);
        }
    }
    return files;
}

std::vector<std::string> ParseStartupList(std::string_view text) {
    std::vector<std::string> files;
    for (std::size_t at = 0;
         at < text.size() && files.size() < StartupReadahead::kMaxStartupFiles;) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        if (line.starts_with('/') && line.size() <= PATH_MAX &&
            line.find('\0') == std::string_view::npos) {
            files.emplace_back(line);
        }
        at = end + 1;
    }
    return files;
}

StartupReadahead::StartupReadahead(std::filesystem::path listFile)
    : listFile_(std::move(listFile)), inUseAtStart_(InUseNow()) {
    try {
        thread_ = std::thread([this] { ReadAhead(); });
    } catch (const std::system_error& e) {
        spdlog::debug("no start-up read-ahead: no thread starts ({})", e.what());
    }
}

StartupReadahead::~StartupReadahead() {
    Finish();
}

void StartupReadahead::Finish() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

void StartupReadahead::ReadAhead() {
    std::error_code error;
    if (!std::filesystem::is_regular_file(listFile_, error)) {
        return;
    }
    listed_ = ParseStartupList(ReadWhole(listFile_));
    for (const std::string& file : listed_) {
        ReadFileAhead(file);
    }
}

void StartupReadahead::Record() {
    Finish();
    const std::unordered_set<std::string> before(inUseAtStart_.begin(), inUseAtStart_.end());
    std::vector<std::pair<std::uintmax_t, std::string>> since;
    for (std::string& file : InUseNow()) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(file, error);
        if (!error && !before.contains(file)) {
            since.emplace_back(size, std::move(file));
        }
    }
    // Largest first: those take the longest to read, and the loader maps a library with all it
    // needs before it reads any of them.
    std::sort(since.begin(), since.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::vector<std::string> files;
    for (auto& [size, file] : since) {
        if (files.size() < kMaxStartupFiles) {
            files.push_back(std::move(file));
        }
    }
    if (files == listed_) {
        return;
    }
    std::string text;
    for (const std::string& file : files) {
        text += file;
        text += '\n';
    }
    std::string error;
    if (engine::WriteFileAtomically(listFile_, text, &error)) {
        spdlog::debug("start-up list: {} files taken into use since main", files.size());
    } else {
        spdlog::warn("the start-up list cannot be written: {}", error);
    }
    listed_ = std::move(files);
}

}  // namespace app
