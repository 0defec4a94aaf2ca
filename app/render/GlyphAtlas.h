#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "app/render/Gl.h"
#include "app/render/GlTexture.h"
#include "app/render/TextRasterizer.h"

namespace app {

// Where one rasterized glyph lies in the atlas and where it sits against the pen.
struct AtlasGlyph {
    GLuint texture = 0;  // 0 for a blank glyph, which draws nothing
    glm::ivec2 size{0};
    glm::ivec2 offset{0};  // its top-left from the pen on the top of the line, y down
    glm::vec2 uvMin{0.f};  // its top-left texel's corner, over the stored texture
    glm::vec2 uvMax{0.f};
};

// Glyphs rasterized once per code point and pixel size into shared white textures with the
// coverage in alpha, packed in shelves on pages of pageSide pixels. A page is added when the
// others are full. The glyphs are found through a table of room for maxGlyphs made up front, so
// a glyph seen for the first time costs no allocation. Past maxPages, or once the table is full,
// the whole atlas is dropped at the next Trim, so that glyphs no longer shown make room. Needs a
// current OpenGL context for its whole life.
class GlyphAtlas {
public:
    static constexpr int kDefaultPageSide = 1024;
    static constexpr std::size_t kDefaultMaxPages = 4;
    // About a thousand glyphs a page: a page holds that many of text 28 pixels high.
    static constexpr std::size_t kDefaultMaxGlyphs = 4096;
    // The largest pixel size text is drawn at. The scratch buffers a glyph is rasterized and
    // uploaded through hold a glyph of that size across from the start, so that text zooming
    // to ever larger sizes does not grow them frame after frame.
    static constexpr int kMaxPixelSize = 256;

    explicit GlyphAtlas(int pageSide = kDefaultPageSide, std::size_t maxPages = kDefaultMaxPages,
                        std::size_t maxGlyphs = kDefaultMaxGlyphs);

    // The glyph of codepoint at pixelSize, rasterized by font when first asked for. Its texture
    // stays valid until the next Trim. One asked for while the table is full is still drawn,
    // but rasterized afresh each time until the atlas starts over.
    AtlasGlyph Get(TextRasterizer& font, char32_t codepoint, int pixelSize);
    // Drops every glyph when the pages have grown past their bound or the table is full; true
    // when it did.
    bool Trim();

    std::size_t pages() const { return pages_.size(); }
    std::size_t glyphs() const { return glyphCount_; }
    bool full() const { return glyphCount_ >= maxGlyphs_; }

private:
    // One place of the table: key 0 (no glyph has pixel size 0) marks it free.
    struct Slot {
        std::uint64_t key = 0;
        AtlasGlyph glyph;
    };

    struct Page {
        GlTexture texture;
        int shelfTop = 0;
        int shelfHeight = 0;
        int shelfEnd = 0;  // the first free column of the current shelf
    };

    // Room for a box of `size` on the last page, or on a new one; false when it is larger than
    // a page.
    bool Reserve(glm::ivec2 size, glm::ivec2& at);
    void Upload(const Page& page, glm::ivec2 at);
    // The glyph's rasterized box placed in the atlas; blank when it draws nothing.
    AtlasGlyph Rasterize(TextRasterizer& font, char32_t codepoint, int pixelSize);
    // The slot holding key, or the free one where it would go.
    Slot& SlotFor(std::uint64_t key);

    int pageSide_;
    std::size_t maxPages_;
    std::size_t maxGlyphs_;
    std::vector<Page> pages_;
    // Open addressing with linear probing, never more than three quarters used.
    std::vector<Slot> slots_;
    std::size_t slotMask_ = 0;
    int slotShift_ = 0;  // the hash's top bits give the first slot to probe
    std::size_t glyphCount_ = 0;
    bool overflowed_ = false;  // a glyph was asked for while the table was full
    GlyphBitmap bitmap_;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace app
