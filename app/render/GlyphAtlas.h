#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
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
// others are full; past maxPages the whole atlas is dropped at the next Trim, so that glyphs no
// longer shown make room. Needs a current OpenGL context for its whole life.
class GlyphAtlas {
public:
    static constexpr int kDefaultPageSide = 1024;
    static constexpr std::size_t kDefaultMaxPages = 4;

    explicit GlyphAtlas(int pageSide = kDefaultPageSide, std::size_t maxPages = kDefaultMaxPages);

    // The glyph of codepoint at pixelSize, rasterized by font when first asked for. Valid until
    // the next Trim.
    const AtlasGlyph& Get(TextRasterizer& font, char32_t codepoint, int pixelSize);
    // Drops every glyph when the pages have grown past their bound; true when it did.
    bool Trim();

    std::size_t pages() const { return pages_.size(); }
    std::size_t glyphs() const { return glyphs_.size(); }

private:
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

    int pageSide_;
    std::size_t maxPages_;
    std::vector<Page> pages_;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
    GlyphBitmap bitmap_;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace app
