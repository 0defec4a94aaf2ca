#include "app/render/StbTextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <spdlog/spdlog.h>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace app {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr std::uintmax_t kMaxFontBytes = 64u * 1024u * 1024u;
constexpr int kMaxImageSide = 8192;

bool IsBreakSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

}  // namespace

void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = byte(i);
        int length = lead < 0x80         ? 1
                     : lead >> 5 == 0x6  ? 2
                     : lead >> 4 == 0xE  ? 3
                     : lead >> 3 == 0x1E ? 4
                                         : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const unsigned char next = byte(i + static_cast<std::size_t>(k));
            valid = valid && (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && code >= kSmallest[length] && code <= 0x10FFFF &&
                !(code >= 0xD800 && code <= 0xDFFF);
        out.push_back(valid ? code : kReplacement);
        i += valid ? static_cast<std::size_t>(length) : 1;
    }
}

std::unique_ptr<StbTextRasterizer> StbTextRasterizer::Open(const std::filesystem::path& file,
                                                           std::string* error) {
    const auto fail = [&](std::string reason) -> std::unique_ptr<StbTextRasterizer> {
        if (error) {
            *error = std::move(reason);
        }
        return nullptr;
    };
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size == 0 || size > kMaxFontBytes) {
        return fail(ec ? ec.message() : "the file is empty or too large");
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> data(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(size))) {
        return fail("the file cannot be read");
    }
    const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    auto font = std::make_unique<stbtt_fontinfo>();
    if (offset < 0 || stbtt_InitFont(font.get(), data.data(), offset) == 0) {
        return fail("not a TrueType font or collection");
    }
    return std::unique_ptr<StbTextRasterizer>(
        new StbTextRasterizer(std::move(data), std::move(font)));
}

StbTextRasterizer::StbTextRasterizer(std::vector<unsigned char> data,
                                     std::unique_ptr<stbtt_fontinfo> font)
    : data_(std::move(data)), font_(std::move(font)) {}

StbTextRasterizer::~StbTextRasterizer() = default;

StbTextRasterizer::Metrics StbTextRasterizer::MetricsAt(int pixelSize) const {
    Metrics metrics;
    metrics.scale = stbtt_ScaleForMappingEmToPixels(font_.get(), static_cast<float>(pixelSize));
    int ascent = 0;
    int descent = 0;
    int gap = 0;
    stbtt_GetFontVMetrics(font_.get(), &ascent, &descent, &gap);
    metrics.ascent = static_cast<int>(std::ceil(static_cast<float>(ascent) * metrics.scale));
    metrics.height =
        std::max(1, metrics.ascent + static_cast<int>(std::ceil(-descent * metrics.scale)));
    metrics.lineSkip = metrics.height + static_cast<int>(std::lround(gap * metrics.scale));
    return metrics;
}

float StbTextRasterizer::Advance(char32_t codepoint, char32_t next, float scale) const {
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(font_.get(), static_cast<int>(codepoint), &advance, &bearing);
    const int kern = next ? stbtt_GetCodepointKernAdvance(font_.get(), static_cast<int>(codepoint),
                                                          static_cast<int>(next))
                          : 0;
    return static_cast<float>(advance + kern) * scale;
}

float StbTextRasterizer::Width(std::size_t begin, std::size_t end, float scale) const {
    float width = 0.f;
    for (std::size_t i = begin; i < end; ++i) {
        width += Advance(codepoints_[i], i + 1 < end ? codepoints_[i + 1] : 0, scale);
    }
    return width;
}

void StbTextRasterizer::BreakLines(float scale, int wrapWidth) {
    lines_.clear();
    std::size_t begin = 0;
    const std::size_t count = codepoints_.size();
    while (begin <= count) {
        std::size_t end = begin;
        while (end < count && codepoints_[end] != U'\n') {
            ++end;
        }
        // [begin, end) is one paragraph; wrap it.
        std::size_t start = begin;
        while (wrapWidth > 0 && start < end) {
            float pen = 0.f;
            std::size_t fit = start;
            std::size_t lastSpace = end;
            while (fit < end) {
                const float next = pen + Advance(codepoints_[fit], 0, scale);
                if (next > static_cast<float>(wrapWidth) && fit > start) {
                    break;
                }
                if (IsBreakSpace(codepoints_[fit])) {
                    lastSpace = fit;
                }
                pen = next;
                ++fit;
            }
            if (fit == end) {
                break;
            }
            const bool atSpace = lastSpace != end && lastSpace > start;
            const std::size_t lineEnd = atSpace ? lastSpace : fit;
            lines_.push_back({start, lineEnd, Width(start, lineEnd, scale)});
            start = atSpace ? lastSpace + 1 : fit;
        }
        lines_.push_back({start, end, Width(start, end, scale)});
        begin = end + 1;
    }
}

void StbTextRasterizer::DrawGlyph(int codepoint, float scale, float shift, glm::ivec2 at,
                                  glm::ivec2 extent, glm::ivec2 size) {
    if (extent.x <= 0 || extent.y <= 0) {
        return;
    }
    glyph_.assign(static_cast<std::size_t>(extent.x) * static_cast<std::size_t>(extent.y), 0);
    stbtt_MakeCodepointBitmapSubpixel(font_.get(), glyph_.data(), extent.x, extent.y, extent.x,
                                      scale, scale, shift, 0.f, codepoint);
    // Overlapping glyphs keep the larger coverage; parts outside the run are clipped.
    for (int y = std::max(0, -at.y); y < extent.y && at.y + y < size.y; ++y) {
        for (int x = std::max(0, -at.x); x < extent.x && at.x + x < size.x; ++x) {
            std::uint8_t& cell = coverage_[static_cast<std::size_t>(at.y + y) * size.x + at.x + x];
            cell = std::max(cell, glyph_[static_cast<std::size_t>(y) * extent.x + x]);
        }
    }
}

RgbaImage StbTextRasterizer::Render(std::string_view text, int pixelSize, int wrapWidth,
                                    LineAlign align) {
    DecodeUtf8(text, codepoints_);
    const Metrics metrics = MetricsAt(pixelSize);
    BreakLines(metrics.scale, wrapWidth);
    float widest = 0.f;
    for (const Line& line : lines_) {
        widest = std::max(widest, line.width);
    }
    const glm::ivec2 size{std::max(1, static_cast<int>(std::ceil(widest))),
                          metrics.height + metrics.lineSkip * static_cast<int>(lines_.size() - 1)};
    if (size.x > kMaxImageSide || size.y > kMaxImageSide) {
        spdlog::error("Text '{}' at {} px is {}x{} pixels, more than a glyph run may be", text,
                      pixelSize, size.x, size.y);
        return {};
    }
    coverage_.assign(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y), 0);
    int baseline = metrics.ascent;
    for (const Line& line : lines_) {
        const float free = static_cast<float>(size.x) - line.width;
        float pen = align == LineAlign::kLeft     ? 0.f
                    : align == LineAlign::kCenter ? std::floor(free * 0.5f)
                                                  : free;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const int codepoint = static_cast<int>(codepoints_[i]);
            const float shift = pen - std::floor(pen);
            int x0 = 0;
            int y0 = 0;
            int x1 = 0;
            int y1 = 0;
            stbtt_GetCodepointBitmapBoxSubpixel(font_.get(), codepoint, metrics.scale,
                                                metrics.scale, shift, 0.f, &x0, &y0, &x1, &y1);
            const int left = static_cast<int>(std::floor(pen)) + x0;
            const int top = baseline + y0;
            DrawGlyph(codepoint, metrics.scale, shift, {left, top}, {x1 - x0, y1 - y0}, size);
            pen +=
                Advance(codepoints_[i], i + 1 < line.end ? codepoints_[i + 1] : 0, metrics.scale);
        }
        baseline += metrics.lineSkip;
    }
    RgbaImage image;
    image.size = size;
    image.pixels.resize(coverage_.size() * 4, 255);
    for (std::size_t i = 0; i < coverage_.size(); ++i) {
        image.pixels[i * 4 + 3] = coverage_[i];
    }
    return image;
}

glm::ivec2 StbTextRasterizer::Measure(std::string_view text, int pixelSize) {
    DecodeUtf8(text, codepoints_);
    const Metrics metrics = MetricsAt(pixelSize);
    return {static_cast<int>(std::ceil(Width(0, codepoints_.size(), metrics.scale))),
            metrics.height};
}

}  // namespace app
