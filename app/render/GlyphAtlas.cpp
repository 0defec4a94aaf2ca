/*
 * Hands out glyphs from shared texture pages, rasterizing each code point and size on first
 * request. Get looks the key up in a fixed open-addressed table; on a miss, Rasterize fills the
 * scratch bitmap, Reserve finds a box on the last page and Upload copies the bitmap there with its
 * border. Trim empties table and pages together, because the table's entries name the pages'
 * textures. Glyphs fetched before a Trim that returns true must therefore be fetched again.
 */
#include "app/render/GlyphAtlas.h"

#include <algorithm>
#include <bit>

#include <spdlog/spdlog.h>

namespace app {

namespace {

// Every glyph keeps a clear pixel round it, so that filtering at its edges reads no neighbour.
constexpr int kBorder = 1;

// The code point fills the high half and the size the low one: U+0041 at 28 pixels gives
// 0x410000001C. A size of at least 1 keeps the key from being 0, the mark of a free slot.
std::uint64_t KeyOf(char32_t codepoint, int pixelSize) {
    return (static_cast<std::uint64_t>(codepoint) << 32) | static_cast<std::uint32_t>(pixelSize);
}

}  // namespace

// The third added to maxGlyphs keeps the table sparse: 4096 glyphs give 4096 + 1365 + 1 = 5462,
// rounded up to 8192 slots. The mask is then 8191 and the shift 64 - 13 = 51, leaving 13 hash bits
// as the index. The mask and shift read slots_, so it must stay declared before them.
GlyphAtlas::GlyphAtlas(int pageSide, std::size_t maxPages, std::size_t maxGlyphs)
    : pageSide_(std::max(pageSide, 16)),
      maxPages_(std::max<std::size_t>(maxPages, 1)),
      maxGlyphs_(std::max<std::size_t>(maxGlyphs, 1)),
      slots_(std::bit_ceil(maxGlyphs_ + maxGlyphs_ / 3 + 1)),
      slotMask_(slots_.size() - 1),
      slotShift_(64 - std::countr_zero(slots_.size())) {
    // One page past the bound is drawn from until the next Trim.
    pages_.reserve(maxPages_ + 1);
    constexpr auto kSide = static_cast<std::size_t>(kMaxPixelSize);
    constexpr auto kBoxed = static_cast<std::size_t>(kMaxPixelSize + 2 * kBorder);
    bitmap_.coverage.reserve(kSide * kSide);
    rgba_.reserve(kBoxed * kBoxed * 4);
}

GlyphAtlas::Slot& GlyphAtlas::SlotFor(std::uint64_t key) {
    // Fibonacci hashing: the product's top bits mix the code point with the size.
    std::size_t at = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> slotShift_);
    // The search ends because Get stops inserting at maxGlyphs_, which is below the slot count, so
    // a free slot always remains.
    while (slots_[at].key != key && slots_[at].key != 0) {
        at = (at + 1) & slotMask_;
    }
    return slots_[at];
}

AtlasGlyph GlyphAtlas::Get(TextRasterizer& font, char32_t codepoint, int pixelSize) {
    pixelSize = std::max(pixelSize, 1);
    const std::uint64_t key = KeyOf(codepoint, pixelSize);
    Slot& slot = SlotFor(key);
    if (slot.key == key) {
        return slot.glyph;
    }
    // Tested after the lookup, so a full table still serves the glyphs it holds. A glyph turned
    // away takes fresh page room on every request.
    if (full()) {
        overflowed_ = true;
        return Rasterize(font, codepoint, pixelSize);
    }
    // Rasterize leaves slots_ alone, so the reference stays good across the call. Blank results
    // are kept as well, which saves rasterizing a space, or logging an oversized glyph, again on
    // each request.
    slot.key = key;
    slot.glyph = Rasterize(font, codepoint, pixelSize);
    ++glyphCount_;
    return slot.glyph;
}

AtlasGlyph GlyphAtlas::Rasterize(TextRasterizer& font, char32_t codepoint, int pixelSize) {
    AtlasGlyph glyph;
    font.Glyph(codepoint, pixelSize, bitmap_);
    if (bitmap_.size.x <= 0 || bitmap_.size.y <= 0) {
        return glyph;
    }
    glm::ivec2 at{0};
    if (!Reserve(bitmap_.size + 2 * kBorder, at)) {
        spdlog::error("Glyph U+{:04X} at {} px is {}x{} pixels, more than an atlas page holds",
                      static_cast<std::uint32_t>(codepoint), pixelSize, bitmap_.size.x,
                      bitmap_.size.y);
        return glyph;
    }
    // Reserve places boxes only on the last page, so that is where this one went.
    Upload(pages_.back(), at);
    const glm::vec2 side(pages_.back().texture.storedSize());
    glyph.texture = pages_.back().texture.id();
    glyph.size = bitmap_.size;
    glyph.offset = bitmap_.offset;
    // The coordinates step over the border: a glyph boxed at the origin of a 1024-pixel page
    // starts at 1/1024.
    glyph.uvMin = glm::vec2(at + kBorder) / side;
    glyph.uvMax = glm::vec2(at + kBorder + bitmap_.size) / side;
    return glyph;
}

bool GlyphAtlas::Reserve(glm::ivec2 size, glm::ivec2& at) {
    if (size.x > pageSide_ || size.y > pageSide_) {
        return false;
    }
    if (!pages_.empty()) {
        Page& page = pages_.back();
        // On a 1024-pixel page filled to column 1010, a box 20 wide closes the shelf, and the next
        // one starts below the tallest box so far.
        if (page.shelfEnd + size.x > pageSide_) {
            page.shelfTop += page.shelfHeight;
            page.shelfHeight = 0;
            page.shelfEnd = 0;
        }
        if (page.shelfTop + size.y <= pageSide_) {
            at = {page.shelfEnd, page.shelfTop};
            page.shelfEnd += size.x;
            // The current shelf is the lowest on its page, so it can still grow taller without
            // running into anything.
            page.shelfHeight = std::max(page.shelfHeight, size.y);
            return true;
        }
    }
    // Only the glyphs' own boxes are ever sampled, so the new page's texels start undefined.
    Page& page = pages_.emplace_back();
    page.texture = GlTexture({pageSide_, pageSide_}, nullptr, pageSide_);
    at = {0, 0};
    page.shelfEnd = size.x;
    page.shelfHeight = size.y;
    return true;
}

void GlyphAtlas::Upload(const Page& page, glm::ivec2 at) {
    const glm::ivec2 boxed = bitmap_.size + 2 * kBorder;
    rgba_.resize(static_cast<std::size_t>(boxed.x) * static_cast<std::size_t>(boxed.y) * 4);
    // White throughout, so that filtering into the clear border fades the letter without
    // darkening it.
    for (int y = 0; y < boxed.y; ++y) {
        for (int x = 0; x < boxed.x; ++x) {
            const glm::ivec2 inGlyph(x - kBorder, y - kBorder);
            const bool inside = inGlyph.x >= 0 && inGlyph.y >= 0 && inGlyph.x < bitmap_.size.x &&
                                inGlyph.y < bitmap_.size.y;
            std::uint8_t* const texel =
                rgba_.data() + (static_cast<std::size_t>(y) * boxed.x + x) * 4;
            texel[0] = texel[1] = texel[2] = 255;
            texel[3] = inside
                           ? bitmap_.coverage[static_cast<std::size_t>(inGlyph.y) * bitmap_.size.x +
                                              inGlyph.x]
                           : 0;
        }
    }
    glBindTexture(GL_TEXTURE_2D, page.texture.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The rows are tightly packed, which needs GL_UNPACK_ROW_LENGTH at 0, as GlTexture leaves it.
    glTexSubImage2D(GL_TEXTURE_2D, 0, at.x, at.y, boxed.x, boxed.y, GL_RGBA, GL_UNSIGNED_BYTE,
                    rgba_.data());
}

bool GlyphAtlas::Trim() {
    // A table that is exactly full is kept until some new glyph has been turned away.
    if (pages_.size() <= maxPages_ && !overflowed_) {
        return false;
    }
    std::fill(slots_.begin(), slots_.end(), Slot{});
    glyphCount_ = 0;
    overflowed_ = false;
    // Destroys the page textures but keeps the vector's reserved room.
    pages_.clear();
    return true;
}

}  // namespace app
