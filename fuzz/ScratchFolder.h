#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

// The folder where a fuzz target writes the files it reads each input from, removed at exit.
// It lies in memory (/dev/shm) where the system has one: on a disk every input would wait for
// the disk (an atomic save syncs twice, a rewritten file is flushed on close) and the target
// would test a few hundred inputs a second instead of thousands.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view name) {
        std::error_code ec;
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base, ec)) {
            base = std::filesystem::temp_directory_path();
        }
        path_ = base / (std::string(name) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_, ec);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
