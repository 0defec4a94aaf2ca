#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace app {

// The files mapped into this process (libraries, the driver's shader cache index) as
// /proc/self/maps lists them, each once, in the order they were most likely mapped: new mappings
// go below the older ones, so the highest address comes first.
std::vector<std::string> MappedFilesIn(std::string_view maps);

// The paths of a start-up list, one a line: absolute ones only, each at most PATH_MAX long, at
// most kMaxStartupFiles of them; anything else is left out.
std::vector<std::string> ParseStartupList(std::string_view text);

// The files a start takes into use after main, before its first lobby frame: the libraries the
// window loads (the GL driver with its compiler, which after a reboot take a good part of a
// second to come from disk), the driver's shader cache index and the UI font. A start writes
// that list into the data folder once its lobby is on screen; the next start reads ahead every
// file on it from its first moment, on a thread of its own, so that the disk is kept busy while
// the main thread starts up and the pages are in memory, or on their way, when they are needed.
class StartupReadahead {
public:
    static constexpr std::size_t kMaxStartupFiles = 512;

    // Notes the files in use now (the program and the libraries loaded before main, which the
    // list leaves out) and starts reading ahead those `listFile` names. No file is fine: a
    // first start has none.
    explicit StartupReadahead(std::filesystem::path listFile);
    ~StartupReadahead();
    StartupReadahead(const StartupReadahead&) = delete;
    StartupReadahead& operator=(const StartupReadahead&) = delete;

    // Writes the files mapped or held open now that were not when this was made into the list,
    // largest first, where they differ from the list read at the start (a failed write is
    // logged and the game goes on without it).
    void Record();

private:
    void ReadAhead();
    // Waits until the list has been read ahead.
    void Finish();

    std::filesystem::path listFile_;
    std::vector<std::string> inUseAtStart_;
    // The list as the start found it (written by the thread until it ends).
    std::vector<std::string> listed_;
    std::thread thread_;
};

}  // namespace app
