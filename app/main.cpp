#include <csignal>
#include <optional>

#include <spdlog/spdlog.h>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/sdl/StartupReadahead.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    // Past a file size limit a write fails with EFBIG, which the stores report and retry,
    // instead of the signal ending the game.
    std::signal(SIGXFSZ, SIG_IGN);
    app::ParseResult parsed = app::ParseCommandLine(argc, argv);
    if (parsed.exitCode) {
        return *parsed.exitCode;
    }
    engine::InitLogging(parsed.options.logLevel);
    for (const std::string& warning : parsed.warnings) {
        spdlog::warn("{}", warning);
    }
    // Started before anything else the window needs is loaded.
    std::optional<app::StartupReadahead> readahead;
    if (!parsed.options.headless) {
        readahead.emplace(parsed.options.dataDir / "startup-files");
    }
    app::App app(std::move(parsed.options), [&readahead] {
        if (readahead) {
            readahead->Record();
        }
    });
    return app.Run();
}
