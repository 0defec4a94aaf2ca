// Draws the screens' sprites (icons, button and panel backgrounds, meter pointers) as PNG files.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>
#include "engine/core/SourceTree.h"

#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include "tools/make-sprites/CampSprites.h"
#include "tools/make-sprites/PngWriter.h"
#include "tools/make-sprites/Shapes.h"
#include "tools/make-sprites/ShopSprites.h"

int main(int argc, char** argv) {
    CLI::App app{"Draws the game's UI sprites into a folder."};
    std::filesystem::path out = engine::SourceTree() / "content/resources/UI";
    app.add_option("--out", out, "folder to write the .png files into")->capture_default_str();
    // The macro returns from main by itself on --help or a bad argument, so nothing below runs
    // then.
    CLI11_PARSE(app, argc, argv);

    std::error_code made;
    // A folder that already exists is not an error here; only a real failure sets the code.
    std::filesystem::create_directories(out, made);
    if (made) {
        spdlog::error("make-sprites: cannot create {}: {}", out.string(), made.message());
        return 1;
    }
    std::vector<sprites::Named> all = sprites::AllSprites();
    // The loop keeps the returned vector alive until it ends, so its pictures can be moved out
    // instead of copied.
    for (sprites::Named& sprite : sprites::CampSprites()) {
        all.push_back(std::move(sprite));
    }
    for (sprites::Named& sprite : sprites::ShopSprites()) {
        all.push_back(std::move(sprite));
    }
    for (const sprites::Named& sprite : all) {
        const std::filesystem::path file = out / (sprite.name + ".png");
        // Names contain a folder: "Shop/ring" goes to Shop/ring.png under the output folder, so
        // Shop must exist before the file is written.
        std::filesystem::create_directories(file.parent_path(), made);
        std::string error;
        if (!sprites::WritePng(file, sprite.picture, error)) {
            spdlog::error("make-sprites: {}", error);
            // The first failed file ends the run; sprites written before it stay on disk.
            return 1;
        }
        std::printf("%-16s %3dx%-3d %s\n", sprite.name.c_str(), sprite.picture.width,
                    sprite.picture.height, file.c_str());
    }
    return 0;
}
