/*
 * Turns UTF-8 into code points, splits them into lines and gives each glyph a whole-pixel pen
 * position. LayOut decodes, breaks the lines, then places the glyphs by the widest line. The lines
 * are index ranges into codepoints_, so they mean something only until the next decode. Measure
 * reuses codepoints_ but leaves the size and glyphs of the last LayOut alone.
 */
#include "app/render/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsBreakSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

}  // namespace

void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = byte(i);
        // The lead byte's top bits give the sequence length; a stray continuation byte, or 0xF8
        // and above, gives 0.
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
        // The mask keeps the lead's payload bits, 0x0F for length 3. E4 B8 AD becomes 0x4, then
        // 0x138, then 0x4E2D.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const unsigned char next = byte(i + static_cast<std::size_t>(k));
            valid = valid && (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // The smallest code that needs each length, indexed by length. C0 80 decodes to 0, below
        // 0x80, and is refused as overlong.
        constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && code >= kSmallest[length] && code <= 0x10FFFF &&
                !(code >= 0xD800 && code <= 0xDFFF);
        out.push_back(valid ? code : kReplacement);
        // After a bad sequence only one byte is skipped, so a good character starting right behind
        // it is still found.
        i += valid ? static_cast<std::size_t>(length) : 1;
    }
}

float TextLayout::Width(TextRasterizer& font, std::size_t begin, std::size_t end,
                        int pixelSize) const {
    float width = 0.f;
    for (std::size_t i = begin; i < end; ++i) {
        width += font.Advance(codepoints_[i], i + 1 < end ? codepoints_[i + 1] : 0, pixelSize);
    }
    return width;
}

void TextLayout::BreakLines(TextRasterizer& font, int pixelSize, int wrapWidth) {
    lines_.clear();
    std::size_t begin = 0;
    const std::size_t count = codepoints_.size();
    // The <= gives empty text, or text ending in a line break, a last empty line. LayOut relies on
    // there being at least one line when it subtracts 1 from their count.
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
                const float next = pen + font.Advance(codepoints_[fit], 0, pixelSize);
                // A line takes at least one character even if it is wider than wrapWidth; without
                // fit > start the loop would never advance.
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
            // lastSpace equal to end means no space was seen, and a space at the line's very start
            // is not used, as it would leave an empty line. For "ab cd" at 10 pixels a character
            // and wrapWidth 35, the line is "ab", the space is dropped and the next line starts at
            // "c".
            const bool atSpace = lastSpace != end && lastSpace > start;
            const std::size_t lineEnd = atSpace ? lastSpace : fit;
            lines_.push_back({start, lineEnd, Width(font, start, lineEnd, pixelSize)});
            start = atSpace ? lastSpace + 1 : fit;
        }
        lines_.push_back({start, end, Width(font, start, end, pixelSize)});
        begin = end + 1;
    }
}

void TextLayout::LayOut(TextRasterizer& font, std::string_view text, int pixelSize, int wrapWidth,
                        LineAlign align) {
    DecodeUtf8(text, codepoints_);
    const FontMetrics metrics = font.Metrics(pixelSize);
    BreakLines(font, pixelSize, wrapWidth);
    float widest = 0.f;
    for (const Line& line : lines_) {
        widest = std::max(widest, line.width);
    }
    // Three lines with height 21 and lineSkip 23 are 21 + 2 * 23 = 67 pixels high.
    size_ = {std::max(1, static_cast<int>(std::ceil(widest))),
             metrics.height + metrics.lineSkip * static_cast<int>(lines_.size() - 1)};
    glyphs_.clear();
    int top = 0;
    for (const Line& line : lines_) {
        const float free = static_cast<float>(size_.x) - line.width;
        float pen = align == LineAlign::kLeft     ? 0.f
                    : align == LineAlign::kCenter ? std::floor(free * 0.5f)
                                                  : free;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            // Only the stored position is floored; pen keeps its fraction, so rounding does not
            // add up. Advances of 7.6 place glyphs at 0, 7, 15 and 22.
            glyphs_.push_back({codepoints_[i], {static_cast<int>(std::floor(pen)), top}});
            pen +=
                font.Advance(codepoints_[i], i + 1 < line.end ? codepoints_[i + 1] : 0, pixelSize);
        }
        top += metrics.lineSkip;
    }
}

glm::ivec2 TextLayout::Measure(TextRasterizer& font, std::string_view text, int pixelSize) {
    DecodeUtf8(text, codepoints_);
    return {static_cast<int>(std::ceil(Width(font, 0, codepoints_.size(), pixelSize))),
            font.Metrics(pixelSize).height};
}

}  // namespace app
