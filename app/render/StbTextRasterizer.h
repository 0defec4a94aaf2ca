#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/render/TextRasterizer.h"

struct stbtt_fontinfo;

namespace app {

// Text through stb_truetype over a font file held in memory (the first face of a collection).
// Lines break at '\n' and, with a wrap width, after the last space that fits, or between any two
// characters when a line has no space (Chinese has none). Sizes are em sizes in pixels, as
// SDL_ttf takes them, so both rasterizers lay a screen out alike.
class StbTextRasterizer final : public TextRasterizer {
public:
    // Null, with the reason in error, when the file cannot be read or holds no usable font.
    static std::unique_ptr<StbTextRasterizer> Open(const std::filesystem::path& file,
                                                   std::string* error);
    ~StbTextRasterizer() override;
    StbTextRasterizer(const StbTextRasterizer&) = delete;
    StbTextRasterizer& operator=(const StbTextRasterizer&) = delete;

    RgbaImage Render(std::string_view text, int pixelSize, int wrapWidth, LineAlign align) override;
    glm::ivec2 Measure(std::string_view text, int pixelSize) override;

private:
    struct Metrics {
        float scale = 0.f;
        int ascent = 0;  // pixels above the baseline
        int height = 0;  // of one line
        int lineSkip = 0;
    };
    struct Line {
        std::size_t begin = 0;
        std::size_t end = 0;  // one past the last code point
        float width = 0.f;
    };

    StbTextRasterizer(std::vector<unsigned char> data, std::unique_ptr<stbtt_fontinfo> font);
    Metrics MetricsAt(int pixelSize) const;
    float Advance(char32_t codepoint, char32_t next, float scale) const;
    float Width(std::size_t begin, std::size_t end, float scale) const;
    // Adds one glyph's coverage with its box's top-left at `at` to the run of `size`.
    void DrawGlyph(int codepoint, float scale, float shift, glm::ivec2 at, glm::ivec2 extent,
                   glm::ivec2 size);
    // Breaks codepoints_ into lines_.
    void BreakLines(float scale, int wrapWidth);

    std::vector<unsigned char> data_;
    std::unique_ptr<stbtt_fontinfo> font_;
    std::vector<char32_t> codepoints_;  // reused by every call
    std::vector<Line> lines_;
    std::vector<std::uint8_t> coverage_;
    std::vector<std::uint8_t> glyph_;
};

// The code points of UTF-8 text; a malformed or overlong sequence becomes U+FFFD.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

}  // namespace app
