#include "app/render/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <spdlog/spdlog.h>
#include <glm/common.hpp>

#include "engine/ui/Text.h"

namespace app {

namespace {

// The least recently used entries of a full cache make room for one more, unless they were used
// after keepAfter.
template <typename Map>
void MakeRoom(Map& cache, std::size_t capacity, std::uint64_t keepAfter) {
    while (!cache.empty() && cache.size() >= capacity) {
        const auto oldest = std::min_element(
            cache.begin(), cache.end(),
            [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        if (oldest->second.lastUse > keepAfter) {
            return;
        }
        cache.erase(oldest);
    }
}

}  // namespace

TextRenderer::TextRenderer(const std::vector<std::filesystem::path>& fontFiles,
                           std::size_t capacity)
    : font_(OpenTextRasterizer(fontFiles)), capacity_(std::max<std::size_t>(capacity, 1)) {}

TextRenderer::~TextRenderer() = default;

void TextRenderer::MakeKey(std::string_view text, std::initializer_list<int> numbers) {
    key_.clear();
    for (const int number : numbers) {
        char bytes[sizeof number];
        std::memcpy(bytes, &number, sizeof number);
        key_.append(bytes, sizeof bytes);
    }
    key_.append(text);
}

const GlTexture* TextRenderer::Run(std::string_view text, int pixelSize, int wrapWidth,
                                   LineAlign align) {
    if (font_ == nullptr || text.empty()) {
        return nullptr;
    }
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    wrapWidth = std::max(wrapWidth, 0);
    MakeKey(text, {pixelSize, wrapWidth, static_cast<int>(align)});
    auto found = runs_.find(key_);
    if (found == runs_.end()) {
        MakeRoom(runs_, capacity_, frameStart_);
        GlTexture texture = Render(text, pixelSize, wrapWidth, align);
        found = runs_.emplace(key_, CachedRun{std::move(texture), 0}).first;
    }
    found->second.lastUse = ++uses_;
    return found->second.texture ? &found->second.texture : nullptr;
}

GlTexture TextRenderer::Render(std::string_view text, int pixelSize, int wrapWidth,
                               LineAlign align) {
    const RgbaImage image = font_->Render(text, pixelSize, wrapWidth, align);
    if (image.pixels.empty()) {
        return {};
    }
    return GlTexture(image.size, image.pixels.data(), image.size.x);
}

glm::ivec2 TextRenderer::Measure(std::string_view text, int pixelSize) {
    if (font_ == nullptr || text.empty()) {
        return {0, 0};
    }
    return font_->Measure(text, std::clamp(pixelSize, 1, kMaxPixelSize));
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
    MakeRoom(fits_, capacity_, uses_);
    fits_.emplace(key, CachedFit{size, ++uses_});
    return size;
}

}  // namespace app
