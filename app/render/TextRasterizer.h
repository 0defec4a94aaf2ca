#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

namespace app {

enum class LineAlign : std::uint8_t { kLeft, kCenter, kRight };

// A font's lines at one pixel size, in whole pixels.
struct FontMetrics {
    int ascent = 0;    // from a line's top to its baseline
    int height = 0;    // of one line's glyphs
    int lineSkip = 0;  // from one line's top to the next one's
};

// One glyph's coverage, rows top first, and where it sits against the pen.
struct GlyphBitmap {
    glm::ivec2 size{0};
    // Its top-left from the pen's place on the top of the line, x to the right, y down.
    glm::ivec2 offset{0};
    std::vector<std::uint8_t> coverage;  // size.x * size.y
};

// The glyphs of one opened font, at any pixel size (an em size, so both implementations lay a
// screen out alike). The SDL front end uses SDL_ttf; the web build has no SDL_ttf and uses
// stb_truetype.
class TextRasterizer {
public:
    virtual ~TextRasterizer() = default;

    virtual FontMetrics Metrics(int pixelSize) = 0;
    // How far the pen moves past codepoint when next (0: none) follows, kerning included.
    virtual float Advance(char32_t codepoint, char32_t next, int pixelSize) = 0;
    // The glyph of codepoint at pixelSize into out (empty for a blank one, such as a space).
    virtual void Glyph(char32_t codepoint, int pixelSize, GlyphBitmap& out) = 0;
};

// Where the CJK-capable font usually lives, most likely first.
std::vector<std::filesystem::path> DefaultFontFiles();

// The front end's rasterizer over the first font file that loads; null (logged) when none does.
std::unique_ptr<TextRasterizer> OpenTextRasterizer(
    const std::vector<std::filesystem::path>& fontFiles);

}  // namespace app
