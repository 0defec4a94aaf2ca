/*
 * Serves text from two caches, one of laid-out runs and one of fitted font sizes. Run looks its
 * request up by key and lays the text out again only when the entry is new or its glyphs belong to
 * an older atlas generation. Both caches share the key_ buffer and the uses_ counter, which orders
 * entries by last use. BeginFrame belongs before a frame's Run calls, since it draws the line
 * between old runs and the frame's own.
 */
#include "app/render/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include <glm/common.hpp>

#include "engine/ui/Text.h"

namespace app {

TextRenderer::TextRenderer(const std::vector<std::filesystem::path>& fontFiles,
                           std::size_t capacity, std::unique_ptr<GlyphAtlas> atlas)
    : TextRenderer(OpenTextRasterizer(fontFiles), capacity, std::move(atlas)) {}

TextRenderer::TextRenderer(std::unique_ptr<TextRasterizer> font, std::size_t capacity,
                           std::unique_ptr<GlyphAtlas> atlas)
    : font_(std::move(font)),
      atlas_(std::move(atlas)),
      runs_(capacity, kKeyRoom, [](CachedRun& entry) { entry.run.glyphs.reserve(kGlyphRoom); }),
      fits_(capacity, kKeyRoom, [](int&) {}) {
    key_.reserve(kKeyRoom);
}

TextRenderer::~TextRenderer() = default;

void TextRenderer::BeginFrame() {
    frameStart_ = uses_;
    if (atlas_->Trim()) {
        // Cached runs hold texture coordinates of the old atlas; the new number makes Run rebuild
        // them one by one as they are next asked for.
        ++atlasGeneration_;
    }
}

void TextRenderer::MakeKey(std::string_view text, std::initializer_list<int> numbers) {
    key_.clear();
    for (const int number : numbers) {
        // The numbers go in as fixed-width bytes ahead of the text, so size 1 with text "2" cannot
        // match size 12. They may contain zero bytes, so the append passes a length.
        char bytes[sizeof number];
        std::memcpy(bytes, &number, sizeof number);
        key_.append(bytes, sizeof bytes);
    }
    key_.append(text);
}

const TextRun* TextRenderer::Run(std::string_view text, int pixelSize, int wrapWidth,
                                 LineAlign align) {
    if (font_ == nullptr || text.empty()) {
        return nullptr;
    }
    // Clamping comes before the key is made, so requests that would look the same share one entry:
    // sizes 0 and 1, or wrap widths -5 and 0.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    wrapWidth = std::max(wrapWidth, 0);
    MakeKey(text, {pixelSize, wrapWidth, static_cast<int>(align)});
    // A new text takes the entry of the least recently used one not drawn in this frame, with
    // its key and glyph storage.
    LruCache<CachedRun>::Entry* entry = runs_.Find(key_);
    const bool fresh = entry == nullptr;
    if (fresh) {
        entry = &runs_.Add(key_, frameStart_, ++uses_);
    } else {
        runs_.Touch(*entry, ++uses_);
    }
    CachedRun& cached = entry->value;
    if (fresh || cached.atlasGeneration != atlasGeneration_) {
        LayOut(text, pixelSize, wrapWidth, align, cached.run);
        cached.atlasGeneration = atlasGeneration_;
    }
    return &cached.run;
}

void TextRenderer::LayOut(std::string_view text, int pixelSize, int wrapWidth, LineAlign align,
                          TextRun& run) {
    layout_.LayOut(*font_, text, pixelSize, wrapWidth, align);
    run.size = layout_.size();
    run.glyphs.clear();
    for (const PlacedGlyph& placed : layout_.glyphs()) {
        const AtlasGlyph glyph = atlas_->Get(*font_, placed.codepoint, pixelSize);
        // A glyph without a texture adds no quad, but its advance is already in the pens that
        // follow, so the gap remains.
        if (glyph.texture != 0) {
            run.glyphs.push_back(
                {glyph.texture, placed.pen + glyph.offset, glyph.size, glyph.uvMin, glyph.uvMax});
        }
    }
}

glm::ivec2 TextRenderer::Measure(std::string_view text, int pixelSize) {
    if (font_ == nullptr || text.empty()) {
        return {0, 0};
    }
    return layout_.Measure(*font_, text, std::clamp(pixelSize, 1, kMaxPixelSize));
}

int TextRenderer::FitSize(std::string_view text, int minSize, int maxSize, glm::vec2 box,
                          float scale) {
    // Written as a negation so that NaN is caught too; a bad scale counts as 1.
    if (!(scale > 0.f) || !std::isfinite(scale)) {
        scale = 1.f;
    }
    // Boxes that round to the same pixels share a result: at scale 2, widths 100.1 and 100.2 both
    // give 200.
    const glm::ivec2 boxPixels = glm::round(box * scale);
    MakeKey(text, {minSize, maxSize, boxPixels.x, boxPixels.y,
                   static_cast<int>(std::lround(scale * 1000.f))});
    if (LruCache<int>::Entry* const found = fits_.Find(key_)) {
        fits_.Touch(*found, ++uses_);
        return found->value;
    }
    // One reference captured, so the measure fits in the function's own storage.
    const struct {
        TextRenderer& self;
        std::string_view text;
        float scale;
    } fit{*this, text, scale};
    // Sizes are tried in real pixels and reported in canvas units: at scale 1.5, candidate 12 is
    // measured at 18 pixels, and a width of 90 pixels returns as 60.
    const int size = engine::FitFontSize(minSize, maxSize, box, [&fit](int candidate) {
        const int pixels = static_cast<int>(std::lround(static_cast<float>(candidate) * fit.scale));
        return glm::vec2(fit.self.Measure(fit.text, pixels)) / fit.scale;
    });
    // Existing entries were all used at or before this count, so none is held back from eviction.
    // It is copied first because the order in which arguments are evaluated, ++uses_ among them,
    // is not fixed. Measure does not touch key_, so the key made above still stands.
    const std::uint64_t keepAfter = uses_;
    fits_.Add(key_, keepAfter, ++uses_).value = size;
    return size;
}

}  // namespace app
