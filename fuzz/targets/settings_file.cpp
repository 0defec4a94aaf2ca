// The program's settings file (INI or TOML), read by the command line parser.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "fuzz/ScratchFolder.h"

namespace {
std::unique_ptr<ScratchFolder> scratch;
std::filesystem::path file;
std::ostringstream discarded;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scratch = std::make_unique<ScratchFolder>("squad-fuzz-settings");
    file = scratch->path() / "settings.ini";
    // Both streams write to the string buffer from here on, which keeps whatever the parser prints
    // out of the run's own output.
    std::cout.rdbuf(discarded.rdbuf());
    std::cerr.rdbuf(discarded.rdbuf());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::vector<std::string> args{"squadrun", "--config", file.string()};
    // The pointers refer to the characters inside args, so args must stay unchanged until the
    // parser returns.
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    const app::ParseResult parsed =
        app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    // Options are judged only when no exitCode is set, and frames may be absent; when present it
    // must be at least 1, so 0 aborts.
    if (!parsed.exitCode && parsed.options.frames && *parsed.options.frames <= 0) {
        std::abort();  // checked options hold what their checks allow
    }
    // Emptied after each parsed input, or the collected text would grow for the whole run.
    discarded.str({});
    return 0;
}
