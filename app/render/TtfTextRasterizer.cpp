#include <cstring>
#include <string>

#include <SDL_ttf.h>
#include <spdlog/spdlog.h>

#include "app/render/TextRasterizer.h"

namespace app {

namespace {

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

// One SDL_ttf font, resized as each call asks.
class TtfTextRasterizer final : public TextRasterizer {
public:
    TtfTextRasterizer(TTF_Font* font, int size) : font_(font), currentSize_(size) {}
    ~TtfTextRasterizer() override {
        TTF_CloseFont(font_);
        TTF_Quit();
    }
    TtfTextRasterizer(const TtfTextRasterizer&) = delete;
    TtfTextRasterizer& operator=(const TtfTextRasterizer&) = delete;

    RgbaImage Render(std::string_view text, int pixelSize, int wrapWidth,
                     LineAlign align) override {
        SetSize(pixelSize);
        TTF_SetFontWrappedAlign(font_, WrappedAlign(align));
        const std::string terminated(text);
        SDL_Surface* const rendered =
            TTF_RenderUTF8_Blended_Wrapped(font_, terminated.c_str(), SDL_Color{255, 255, 255, 255},
                                           static_cast<Uint32>(wrapWidth));
        if (rendered == nullptr) {
            spdlog::error("Text '{}' at {} px cannot be rendered: {}", terminated, pixelSize,
                          TTF_GetError());
            return {};
        }
        SDL_Surface* const rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (rgba == nullptr) {
            spdlog::error("Text '{}': glyph run cannot be converted: {}", terminated,
                          SDL_GetError());
            return {};
        }
        RgbaImage image;
        image.size = {rgba->w, rgba->h};
        const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
        image.pixels.resize(row * static_cast<std::size_t>(rgba->h));
        const auto* const source = static_cast<const std::uint8_t*>(rgba->pixels);
        for (int y = 0; y < rgba->h; ++y) {
            std::memcpy(image.pixels.data() + row * static_cast<std::size_t>(y),
                        source + static_cast<std::ptrdiff_t>(rgba->pitch) * y, row);
        }
        SDL_FreeSurface(rgba);
        return image;
    }

    glm::ivec2 Measure(std::string_view text, int pixelSize) override {
        SetSize(pixelSize);
        const std::string terminated(text);
        int width = 0;
        int height = 0;
        if (TTF_SizeUTF8(font_, terminated.c_str(), &width, &height) != 0) {
            return {0, 0};
        }
        return {width, height};
    }

private:
    void SetSize(int pixelSize) {
        if (pixelSize != currentSize_ && TTF_SetFontSize(font_, pixelSize) == 0) {
            currentSize_ = pixelSize;
        }
    }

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
    if (TTF_Init() != 0) {
        spdlog::error("SDL_ttf cannot start: {}; no text is drawn", TTF_GetError());
        return nullptr;
    }
    for (const std::filesystem::path& file : fontFiles) {
        std::error_code ignored;
        if (!std::filesystem::is_regular_file(file, ignored)) {
            continue;
        }
        constexpr int kInitialSize = 16;
        if (TTF_Font* const font = TTF_OpenFont(file.c_str(), kInitialSize)) {
            spdlog::debug("UI font: {}", file.string());
            return std::make_unique<TtfTextRasterizer>(font, kInitialSize);
        }
        spdlog::warn("Font {} does not open: {}", file.string(), TTF_GetError());
    }
    TTF_Quit();
    std::string tried;
    for (const std::filesystem::path& file : fontFiles) {
        tried += (tried.empty() ? "" : ", ") + file.string();
    }
    spdlog::error("No UI font found (tried: {}); install fonts-wqy-microhei. No text is drawn",
                  tried.empty() ? "nothing" : tried);
    return nullptr;
}

}  // namespace app
