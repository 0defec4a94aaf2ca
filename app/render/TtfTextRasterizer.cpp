/*
 * Measures single glyphs and turns them into 8-bit coverage bitmaps through SDL_ttf.
 * OpenTextRasterizer loads and starts the library, opens the first usable font of a list and hands
 * it to a rasterizer, which closes the font and quits the library when it dies. The font holds one
 * size at a time, so each measuring or drawing method sets the size before it asks for anything. A
 * rendered surface lives only inside Glyph, which has it cropped to its ink and then frees it.
 */
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include <SDL.h>
#include <spdlog/spdlog.h>
#include <glm/common.hpp>

#include "app/render/TextRasterizer.h"
#include "app/sdl/TtfLibrary.h"

namespace app {

namespace {

// The inked part of a 32-bit surface's alpha into out, placed against the pen at `pen`.
void CropCoverage(SDL_Surface& surface, glm::ivec2 pen, GlyphBitmap& out) {
    // The lock is tried only once the format has passed, so an early return leaves nothing locked.
    // It also leaves out as the caller prepared it.
    if (surface.format->BytesPerPixel != 4 ||
        (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0)) {
        return;
    }
    const SDL_PixelFormat& format = *surface.format;
    // Rows are pitch bytes apart, which may be more than four times the width. The copy through
    // memcpy reads a pixel without relying on the alignment of the buffer.
    const auto alpha = [&](int x, int y) {
        const auto* const row = static_cast<const std::uint8_t*>(surface.pixels) +
                                static_cast<std::ptrdiff_t>(surface.pitch) * y;
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
        return static_cast<std::uint8_t>((pixel & format.Amask) >> format.Ashift);
    };
    // The bounds start inside out, so the first inked pixel sets both and a surface without ink
    // ends with high.x below low.x. Ink at (2,1) and (4,3) gives low (2,1), high (4,3) and a size
    // of 3 by 3.
    glm::ivec2 low{surface.w, surface.h};
    glm::ivec2 high{-1, -1};
    for (int y = 0; y < surface.h; ++y) {
        for (int x = 0; x < surface.w; ++x) {
            if (alpha(x, y) != 0) {
                low = glm::min(low, glm::ivec2(x, y));
                high = glm::max(high, glm::ivec2(x, y));
            }
        }
    }
    if (high.x >= low.x) {
        out.size = high - low + 1;
        out.offset = low - pen;
        out.coverage.resize(static_cast<std::size_t>(out.size.x) *
                            static_cast<std::size_t>(out.size.y));
        for (int y = 0; y < out.size.y; ++y) {
            for (int x = 0; x < out.size.x; ++x) {
                out.coverage[static_cast<std::size_t>(y) * out.size.x + x] =
                    alpha(low.x + x, low.y + y);
            }
        }
    }
    if (SDL_MUSTLOCK(&surface)) {
        SDL_UnlockSurface(&surface);
    }
}

// One SDL_ttf font, resized as each call asks.
class TtfTextRasterizer final : public TextRasterizer {
public:
    // size must be the one the font was opened at, or SetSize would skip a resize that is needed.
    TtfTextRasterizer(const TtfLibrary& ttf, TTF_Font* font, int size)
        : ttf_(ttf), font_(font), currentSize_(size) {}
    ~TtfTextRasterizer() override {
        // SDL_ttf has to be running still when a font is closed, so quitting comes second.
        ttf_.closeFont(font_);
        ttf_.quit();
    }
    TtfTextRasterizer(const TtfTextRasterizer&) = delete;
    TtfTextRasterizer& operator=(const TtfTextRasterizer&) = delete;

    FontMetrics Metrics(int pixelSize) override {
        SetSize(pixelSize);
        return {ttf_.fontAscent(font_), ttf_.fontHeight(font_), ttf_.fontLineSkip(font_)};
    }

    // The kerning of a pair is added to the advance of its first glyph: 9 with a kerning of -1
    // gives 8. A next of 0 means that no glyph follows, and a codepoint that cannot be measured
    // takes no room.
    float Advance(char32_t codepoint, char32_t next, int pixelSize) override {
        SetSize(pixelSize);
        int advance = 0;
        if (ttf_.glyphMetrics(font_, codepoint, nullptr, nullptr, nullptr, nullptr, &advance) !=
            0) {
            return 0.f;
        }
        const int kern = next != 0 ? ttf_.kerningSize(font_, codepoint, next) : 0;
        return static_cast<float>(advance + kern);
    }

    void Glyph(char32_t codepoint, int pixelSize, GlyphBitmap& out) override {
        SetSize(pixelSize);
        // Emptied first, so that each early return hands back an empty bitmap even when out is
        // reused. The offset is not reset and means nothing while the size is zero.
        out.size = {0, 0};
        out.coverage.clear();
        int minX = 0;
        int maxX = 0;
        int minY = 0;
        int maxY = 0;
        if (ttf_.glyphMetrics(font_, codepoint, &minX, &maxX, &minY, &maxY, nullptr) != 0 ||
            maxX <= minX || maxY <= minY) {
            return;
        }
        SDL_Surface* const rendered =
            ttf_.renderGlyphBlended(font_, codepoint, SDL_Color{255, 255, 255, 255});
        if (rendered == nullptr) {
            spdlog::error("Glyph U+{:04X} at {} px cannot be rendered: {}",
                          static_cast<std::uint32_t>(codepoint), pixelSize, SDL_GetError());
            return;
        }
        // The glyph is drawn as a one-letter text: its pen starts at the left edge, or further
        // right by what the glyph reaches left of it, and at the top unless it rises above the
        // line.
        const glm::ivec2 pen{std::max(0, -minX), std::max(0, maxY - ttf_.fontAscent(font_))};
        // With a minX of -2, a maxY of 15 and an ascent of 12 the pen is at (2,3); ink that starts
        // at column 0 then gets an x offset of -2.
        CropCoverage(*rendered, pen, out);
        SDL_FreeSurface(rendered);
    }

private:
    // The size is remembered only when the change succeeds, so after a failure the font keeps its
    // old size and the next call tries again.
    void SetSize(int pixelSize) {
        if (pixelSize != currentSize_ && ttf_.setFontSize(font_, pixelSize) == 0) {
            currentSize_ = pixelSize;
        }
    }

    const TtfLibrary& ttf_;
    TTF_Font* font_;
    int currentSize_;
};

}  // namespace

std::vector<std::filesystem::path> DefaultFontFiles() {
    return {
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",
        "/usr/share/fonts/wenquanyi/wqy-microhei/wqy-microhei.ttc",
        "/usr/local/share/fonts/wqy-microhei.ttc",
    };
}

std::unique_ptr<TextRasterizer> OpenTextRasterizer(
    const std::vector<std::filesystem::path>& fontFiles) {
    std::string error;
    const TtfLibrary* const ttf = TtfLibrary::Load(&error);
    if (ttf == nullptr) {
        spdlog::error("{}; no text is drawn", error);
        return nullptr;
    }
    if (ttf->init() != 0) {
        spdlog::error("SDL_ttf cannot start: {}; no text is drawn", SDL_GetError());
        return nullptr;
    }
    for (const std::filesystem::path& file : fontFiles) {
        // The overload with an error code does not throw: a path that is missing or cannot be
        // examined is just passed over.
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(file, ignored)) {
            continue;
        }
        constexpr int kInitialSize = 16;
        if (TTF_Font* const font = ttf->openFont(file.c_str(), kInitialSize)) {
            spdlog::debug("UI font: {}", file.string());
            // From here the rasterizer's destructor owes both the closing of the font and the quit
            // that matches init().
            return std::make_unique<TtfTextRasterizer>(*ttf, font, kInitialSize);
        }
        spdlog::warn("Font {} does not open: {}", file.string(), SDL_GetError());
    }
    // No rasterizer took over the started library, so the quit that matches init() happens here.
    ttf->quit();
    std::string tried;
    for (const std::filesystem::path& file : fontFiles) {
        tried += (tried.empty() ? "" : ", ") + file.string();
    }
    spdlog::error("No UI font found (tried: {}); install fonts-wqy-microhei. No text is drawn",
                  tried.empty() ? "nothing" : tried);
    return nullptr;
}

}  // namespace app
