#include "app/App.h"
#include "app/CommandLine.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    app::ParseResult parsed = app::ParseCommandLine(argc, argv);
    if (parsed.exitCode) {
        return *parsed.exitCode;
    }
    engine::InitLogging(parsed.options.logLevel);
    app::App app(std::move(parsed.options));
    return app.Run();
}
