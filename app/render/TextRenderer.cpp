#include "app/render/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include <glm/common.hpp>

#include "engine/ui/Text.h"

namespace app {

namespace {

// The least recently used entry of a cache that is not empty.
template <typename Map>
typename Map::iterator LeastRecentlyUsed(Map& cache) {
    return std::min_element(cache.begin(), cache.end(), [](const auto& a, const auto& b) {
        return a.second.lastUse < b.second.lastUse;
    });
}

// The least recently used entries of a full cache make room for one more, unless they were used
// after keepAfter; `remove` takes each one out.
template <typename Map, typename Remove>
void MakeRoom(Map& cache, std::size_t capacity, std::uint64_t keepAfter, Remove remove) {
    while (!cache.empty() && cache.size() >= capacity) {
        const auto oldest = LeastRecentlyUsed(cache);
        if (oldest->second.lastUse > keepAfter) {
            return;
        }
        remove(oldest);
    }
}

}  // namespace

TextRenderer::TextRenderer(const std::vector<std::filesystem::path>& fontFiles,
                           std::size_t capacity, std::unique_ptr<GlyphAtlas> atlas)
    : font_(OpenTextRasterizer(fontFiles)),
      atlas_(std::move(atlas)),
      capacity_(std::max<std::size_t>(capacity, 1)) {
    runs_.reserve(capacity_);
    spareRuns_.reserve(capacity_);
    RunCache maker;
    for (std::size_t i = 0; i < capacity_; ++i) {
        auto node = maker.extract(maker.emplace(std::string(), CachedRun{}).first);
        node.key().reserve(kKeyRoom);
        node.mapped().run.glyphs.reserve(kGlyphRoom);
        spareRuns_.push_back(std::move(node));
    }
}

TextRenderer::~TextRenderer() = default;

void TextRenderer::BeginFrame() {
    frameStart_ = uses_;
    if (atlas_->Trim()) {
        ++atlasGeneration_;
    }
}

void TextRenderer::MakeKey(std::string_view text, std::initializer_list<int> numbers) {
    key_.clear();
    for (const int number : numbers) {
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
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    wrapWidth = std::max(wrapWidth, 0);
    MakeKey(text, {pixelSize, wrapWidth, static_cast<int>(align)});
    auto found = runs_.find(key_);
    if (found == runs_.end()) {
        found = AddRun();
        LayOut(text, pixelSize, wrapWidth, align, found->second.run);
        found->second.atlasGeneration = atlasGeneration_;
    } else if (found->second.atlasGeneration != atlasGeneration_) {
        LayOut(text, pixelSize, wrapWidth, align, found->second.run);
        found->second.atlasGeneration = atlasGeneration_;
    }
    found->second.lastUse = ++uses_;
    return &found->second.run;
}

TextRenderer::RunCache::iterator TextRenderer::AddRun() {
    // An evicted entry keeps its key and glyph storage for the next text, so a full cache takes
    // new texts without allocating.
    MakeRoom(runs_, capacity_, frameStart_, [this](RunCache::iterator oldest) {
        auto entry = runs_.extract(oldest);
        if (spareRuns_.size() < spareRuns_.capacity()) {
            spareRuns_.push_back(std::move(entry));
        }
    });
    if (!spareRuns_.empty()) {
        auto entry = std::move(spareRuns_.back());
        spareRuns_.pop_back();
        entry.key().assign(key_);
        return runs_.insert(std::move(entry)).position;
    }
    return runs_.emplace(key_, CachedRun{}).first;  // one frame shows more texts than it holds
}

void TextRenderer::LayOut(std::string_view text, int pixelSize, int wrapWidth, LineAlign align,
                          TextRun& run) {
    layout_.LayOut(*font_, text, pixelSize, wrapWidth, align);
    run.size = layout_.size();
    run.glyphs.clear();
    for (const PlacedGlyph& placed : layout_.glyphs()) {
        const AtlasGlyph glyph = atlas_->Get(*font_, placed.codepoint, pixelSize);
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
    if (!(scale > 0.f) || !std::isfinite(scale)) {
        scale = 1.f;
    }
    const glm::ivec2 boxPixels = glm::round(box * scale);
    MakeKey(text, {minSize, maxSize, boxPixels.x, boxPixels.y,
                   static_cast<int>(std::lround(scale * 1000.f))});
    if (const auto found = fits_.find(key_); found != fits_.end()) {
        found->second.lastUse = ++uses_;
        return found->second.size;
    }
    const std::string key = key_;
    const int size = engine::FitFontSize(minSize, maxSize, box, [&](int candidate) {
        const int pixels = static_cast<int>(std::lround(static_cast<float>(candidate) * scale));
        return glm::vec2(Measure(text, pixels)) / scale;
    });
    MakeRoom(fits_, capacity_, uses_, [this](auto oldest) { fits_.erase(oldest); });
    fits_.emplace(key, CachedFit{size, ++uses_});
    return size;
}

}  // namespace app
