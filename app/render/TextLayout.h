#pragma once

#include <span>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "app/render/TextRasterizer.h"

namespace app {

// The code points of UTF-8 text; a malformed or overlong sequence becomes U+FFFD.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

// One glyph of laid-out text: its code point and the pen's place for it on the top of its line,
// in whole pixels from the run's top-left, y down.
struct PlacedGlyph {
    char32_t codepoint = 0;
    glm::ivec2 pen{0};
};

// Places a text's glyphs. Lines break at '\n' and, with a wrap width, after the last space that
// fits, or between any two characters when a line has no space (Chinese has none); each line is
// placed within the widest by its alignment. Buffers are kept between calls.
class TextLayout {
public:
    void LayOut(TextRasterizer& font, std::string_view text, int pixelSize, int wrapWidth,
                LineAlign align);
    // The extent in pixels of text on one line at pixelSize.
    glm::ivec2 Measure(TextRasterizer& font, std::string_view text, int pixelSize);

    // Of the last LayOut: the run's extent and its glyphs.
    glm::ivec2 size() const { return size_; }
    std::span<const PlacedGlyph> glyphs() const { return glyphs_; }

private:
    struct Line {
        std::size_t begin = 0;
        std::size_t end = 0;  // one past the last code point
        float width = 0.f;
    };

    float Width(TextRasterizer& font, std::size_t begin, std::size_t end, int pixelSize) const;
    void BreakLines(TextRasterizer& font, int pixelSize, int wrapWidth);

    std::vector<char32_t> codepoints_;
    std::vector<Line> lines_;
    std::vector<PlacedGlyph> glyphs_;
    glm::ivec2 size_{0};
};

}  // namespace app
