#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/render/TextRasterizer.h"

struct stbtt_fontinfo;

namespace app {

// Glyphs through stb_truetype from a font file held in memory (the first face of a collection).
class StbTextRasterizer final : public TextRasterizer {
public:
    // Null, with the reason in error, when the file cannot be read or holds no usable font.
    static std::unique_ptr<StbTextRasterizer> Open(const std::filesystem::path& file,
                                                   std::string* error);
    ~StbTextRasterizer() override;
    StbTextRasterizer(const StbTextRasterizer&) = delete;
    StbTextRasterizer& operator=(const StbTextRasterizer&) = delete;

    FontMetrics Metrics(int pixelSize) override;
    float Advance(char32_t codepoint, char32_t next, int pixelSize) override;
    void Glyph(char32_t codepoint, int pixelSize, GlyphBitmap& out) override;

private:
    StbTextRasterizer(std::vector<unsigned char> data, std::unique_ptr<stbtt_fontinfo> font);
    float Scale(int pixelSize) const;

    std::vector<unsigned char> data_;
    std::unique_ptr<stbtt_fontinfo> font_;
};

}  // namespace app
