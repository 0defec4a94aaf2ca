#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "app/render/Png.h"

namespace app {

enum class LineAlign : std::uint8_t { kLeft, kCenter, kRight };

// Turns UTF-8 text into white glyph runs with coverage in alpha, for one opened font. The SDL
// front end uses SDL_ttf; the web build has no SDL_ttf and uses stb_truetype.
class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;

    // The text at pixelSize, broken into lines at wrapWidth pixels (0: only at line breaks),
    // each line placed by align; an empty image (logged) when it cannot be rendered.
    virtual RgbaImage Render(std::string_view text, int pixelSize, int wrapWidth,
                             LineAlign align) = 0;
    // The extent in pixels of text on one line at pixelSize.
    virtual glm::ivec2 Measure(std::string_view text, int pixelSize) = 0;
};

// Where the CJK-capable font usually lives, most likely first.
std::vector<std::filesystem::path> DefaultFontFiles();

// The front end's rasterizer over the first font file that loads; null (logged) when none does.
std::unique_ptr<TextRasterizer> OpenTextRasterizer(
    const std::vector<std::filesystem::path>& fontFiles);

}  // namespace app
