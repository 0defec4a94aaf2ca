#include <spdlog/spdlog.h>

#include "app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

int main(int argc, char** argv) {
    const app::ParseResult parsed = app::ParseCommandLine(argc, argv);
    if (parsed.exitCode) {
        return *parsed.exitCode;
    }
    const app::Options& options = parsed.options;
    engine::InitLogging(options.logLevel);
    if (!options.headless) {
        spdlog::warn("this build has no window front end yet; running headless");
    }
    if (options.seed) {
        engine::Random::InitState(*options.seed);
    }

    engine::Runtime runtime;
    runtime.OpenStorage(options.dataDir);
    const int frames = options.frames.value_or(120);
    for (int i = 0; i < frames; ++i) {
        runtime.Frame(1.f / 60.f);
    }
    runtime.FlushStorage();
    return 0;
}
