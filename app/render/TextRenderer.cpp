#include "app/render/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <SDL_ttf.h>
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

int WrappedAlign(LineAlign align) {
    switch (align) {
        case LineAlign::kCenter:
            return TTF_WRAPPED_ALIGN_CENTER;
        case LineAlign::kRight:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case LineAlign::kLeft:
            break;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

}  // namespace

std::vector<std::filesystem::path> DefaultFontFiles() {
    return {
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",
        "/usr/share/fonts/wenquanyi/wqy-microhei/wqy-microhei.ttc",
        "/usr/local/share/fonts/wqy-microhei.ttc",
    };
}

TextRenderer::TextRenderer(const std::vector<std::filesystem::path>& fontFiles,
                           std::size_t capacity)
    : capacity_(std::max<std::size_t>(capacity, 1)) {
    if (TTF_Init() != 0) {
        spdlog::error("SDL_ttf cannot start: {}; no text is drawn", TTF_GetError());
        return;
    }
    ttfStarted_ = true;
    for (const std::filesystem::path& file : fontFiles) {
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(file, ignored)) {
            continue;
        }
        constexpr int kInitialSize = 16;
        font_ = TTF_OpenFont(file.c_str(), kInitialSize);
        if (font_ != nullptr) {
            currentSize_ = kInitialSize;
            spdlog::debug("UI font: {}", file.string());
            return;
        }
        spdlog::warn("Font {} does not open: {}", file.string(), TTF_GetError());
    }
    std::string tried;
    for (const std::filesystem::path& file : fontFiles) {
        tried += (tried.empty() ? "" : ", ") + file.string();
    }
    spdlog::error("No UI font found (tried: {}); install fonts-wqy-microhei. No text is drawn",
                  tried.empty() ? "nothing" : tried);
}

TextRenderer::~TextRenderer() {
    runs_.clear();
    if (font_ != nullptr) {
        TTF_CloseFont(font_);
    }
    if (ttfStarted_) {
        TTF_Quit();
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

void TextRenderer::SetSize(int pixelSize) {
    if (pixelSize != currentSize_ && TTF_SetFontSize(font_, pixelSize) == 0) {
        currentSize_ = pixelSize;
    }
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
    SetSize(pixelSize);
    TTF_SetFontWrappedAlign(font_, WrappedAlign(align));
    const std::string terminated(text);
    SDL_Surface* const rendered = TTF_RenderUTF8_Blended_Wrapped(
        font_, terminated.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapWidth));
    if (rendered == nullptr) {
        spdlog::error("Text '{}' at {} px cannot be rendered: {}", terminated, pixelSize,
                      TTF_GetError());
        return {};
    }
    SDL_Surface* const rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (rgba == nullptr) {
        spdlog::error("Text '{}': glyph run cannot be converted: {}", terminated, SDL_GetError());
        return {};
    }
    GlTexture texture({rgba->w, rgba->h}, static_cast<const std::uint8_t*>(rgba->pixels),
                      rgba->pitch / 4);
    SDL_FreeSurface(rgba);
    return texture;
}

glm::ivec2 TextRenderer::Measure(std::string_view text, int pixelSize) {
    if (font_ == nullptr || text.empty()) {
        return {0, 0};
    }
    SetSize(std::clamp(pixelSize, 1, kMaxPixelSize));
    const std::string terminated(text);
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(font_, terminated.c_str(), &width, &height) != 0) {
        return {0, 0};
    }
    return {width, height};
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
