#include <spdlog/spdlog.h>

#include "app/App.h"
#include "app/CommandLine.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    app::ParseResult parsed = app::ParseCommandLine(argc, argv);
    if (parsed.exitCode) {
        return *parsed.exitCode;
    }
    engine::InitLogging(parsed.options.logLevel);
    if (!parsed.options.headless) {
        spdlog::warn("this build has no window front end yet; running headless");
        if (!parsed.options.frames) {
            parsed.options.frames = 600;
        }
    }
    app::App app(std::move(parsed.options));
    return app.Run();
}
