#pragma once

#include <cstddef>

#include "app/render/TextRasterizer.h"

namespace app::test {

// A made-up font whose glyph boxes depend on the code point and size, counting the glyphs it
// rasterizes and the advances it is asked for (which laying out or measuring a text asks for);
// a space is blank. Every glyph is pixelSize across and pixelSize high on its line.
class CountingFont final : public TextRasterizer {
public:
    FontMetrics Metrics(int pixelSize) override { return {pixelSize, pixelSize, pixelSize}; }
    float Advance(char32_t, char32_t, int pixelSize) override {
        ++advances;
        return static_cast<float>(pixelSize);
    }
    void Glyph(char32_t codepoint, int pixelSize, GlyphBitmap& out) override {
        ++rasterized;
        if (codepoint == U' ') {
            out.size = {0, 0};
            out.coverage.clear();
            return;
        }
        out.size = {pixelSize / 2 + static_cast<int>(codepoint % 3), pixelSize};
        out.offset = {1, 2};
        out.coverage.assign(static_cast<std::size_t>(out.size.x * out.size.y), 200);
    }

    int rasterized = 0;
    int advances = 0;
};

}  // namespace app::test
