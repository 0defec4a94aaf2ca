// Loads every piece of the game's content and reports what does not load.
#include <cstdio>
#include <filesystem>
#include <string>
#include "engine/core/SourceTree.h"

#include <CLI/CLI.hpp>

#include "game/ContentCheck.h"

// Hands one folder to game::CheckContent and turns the returned list into an exit status: 0 when
// it is empty, 1 otherwise.
int main(int argc, char** argv) {
    std::filesystem::path contentDir = engine::SourceTree() / "content";
    CLI::App cli("Checks that all of the game's content loads", "validate-content");
    // The source tree path stays as the default when the option is absent; ExistingDirectory tests
    // only a value given on the command line.
    cli.add_option("--content-dir", contentDir, "The content folder")
        ->check(CLI::ExistingDirectory);
    // Returns from main on --help or a bad argument, so no content is checked then.
    CLI11_PARSE(cli, argc, argv);

    const auto errors = game::CheckContent(contentDir);
    for (const std::string& error : errors) {
        std::fprintf(stderr, "%s\n", error.c_str());
    }
    // Problems go to stderr, leaving stdout empty on failure.
    if (!errors.empty()) {
        std::fprintf(stderr, "%zu problem(s) in %s\n", errors.size(), contentDir.c_str());
        return 1;
    }
    std::printf("content OK: %s\n", contentDir.c_str());
    return 0;
}
