/*
 * Reads a whole font file into memory and answers metrics, advances and glyph bitmaps from it
 * through stb_truetype. Open checks and parses the file, then gives the bytes and the parsed font
 * to the constructor together. The queries work in the font's own units and turn them into pixels
 * with Scale; nothing is cached between calls.
 */
#include "app/render/StbTextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace app {

namespace {

constexpr std::uintmax_t kMaxFontBytes = 64u * 1024u * 1024u;

}  // namespace

std::unique_ptr<StbTextRasterizer> StbTextRasterizer::Open(const std::filesystem::path& file,
                                                           std::string* error) {
    // Callers may pass a null error when they do not want the reason.
    const auto fail = [&](std::string reason) -> std::unique_ptr<StbTextRasterizer> {
        if (error) {
            *error = std::move(reason);
        }
        return nullptr;
    };
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // ec is tested along with the size because a failed file_size returns the largest value, which
    // would otherwise pass for a huge file.
    if (ec || size == 0 || size > kMaxFontBytes) {
        return fail(ec ? ec.message() : "the file is empty or too large");
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> data(static_cast<std::size_t>(size));
    // A read that ends before size bytes sets the stream's fail state, so a shortened file is
    // refused too.
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size))) {
        return fail("the file cannot be read");
    }
    const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    auto font = std::make_unique<stbtt_fontinfo>();
    if (offset < 0 || stbtt_InitFont(font.get(), data.data(), offset) == 0) {
        return fail("not a TrueType font or collection");
    }
    // font points into data's bytes and does not copy them. Moving a vector hands over its heap
    // buffer, so that pointer stays good, and the object must keep both for as long as it lives.
    return std::unique_ptr<StbTextRasterizer>(
        new StbTextRasterizer(std::move(data), std::move(font)));
}

StbTextRasterizer::StbTextRasterizer(std::vector<unsigned char> data,
                                     std::unique_ptr<stbtt_fontinfo> font)
    : data_(std::move(data)), font_(std::move(font)) {}

// Defined here because deleting font_ needs the complete stbtt_fontinfo, which the header only
// declares.
StbTextRasterizer::~StbTextRasterizer() = default;

float StbTextRasterizer::Scale(int pixelSize) const {
    return stbtt_ScaleForMappingEmToPixels(font_.get(), static_cast<float>(pixelSize));
}

FontMetrics StbTextRasterizer::Metrics(int pixelSize) {
    const float scale = Scale(pixelSize);
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(font_.get(), &ascent, &descent, &gap);
    FontMetrics metrics;
    // descent is negative below the baseline, hence the minus. With ascent 880, descent -120, gap
    // 90 and scale 0.02, ascent is 17.6, so 18; height is 18 + 3 = 21; lineSkip is 21 + 2 = 23.
    metrics.ascent = static_cast<int>(std::ceil(static_cast<float>(ascent) * scale));
    metrics.height = std::max(1, metrics.ascent + static_cast<int>(std::ceil(-descent * scale)));
    metrics.lineSkip = metrics.height + static_cast<int>(std::lround(gap * scale));
    return metrics;
}

float StbTextRasterizer::Advance(char32_t codepoint, char32_t next, int pixelSize) {
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(font_.get(), static_cast<int>(codepoint), &advance, &bearing);
    const int kern = next ? stbtt_GetCodepointKernAdvance(font_.get(), static_cast<int>(codepoint),
                                                          static_cast<int>(next))
                          : 0;
    return static_cast<float>(advance + kern) * Scale(pixelSize);
}

void StbTextRasterizer::Glyph(char32_t codepoint, int pixelSize, GlyphBitmap& out) {
    const float scale = Scale(pixelSize);
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;
    stbtt_GetCodepointBitmapBox(font_.get(), static_cast<int>(codepoint), scale, scale, &x0, &y0,
                                &x1, &y1);
    out.size = {std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    // y0 counts from the baseline and is negative above it. Adding the ascent makes it count from
    // the line's top: 18 + -14 puts the glyph 4 pixels down.
    out.offset = {x0, Metrics(pixelSize).ascent + y0};
    out.coverage.assign(static_cast<std::size_t>(out.size.x) * static_cast<std::size_t>(out.size.y),
                        0);
    // A blank glyph has an empty box and needs no drawing; its size and offset are still set.
    if (!out.coverage.empty()) {
        stbtt_MakeCodepointBitmap(font_.get(), out.coverage.data(), out.size.x, out.size.y,
                                  out.size.x, scale, scale, static_cast<int>(codepoint));
    }
}

}  // namespace app
