#include "app/sdl/TtfLibrary.h"

#include <utility>

#include <SDL.h>
#include <spdlog/fmt/fmt.h>

namespace app {

namespace {

// The names the library goes by where SDL_ttf 2 is installed.
constexpr const char* kFileNames[] = {
#if defined(_WIN32)
    "SDL2_ttf.dll",
#elif defined(__APPLE__)
    "libSDL2_ttf-2.0.0.dylib",
#elif defined(__ANDROID__)
    "libSDL2_ttf.so",
#else
    "libSDL2_ttf-2.0.so.0",
#endif
};

template <typename Function>
bool Find(void* object, const char* name, Function& function, std::string& error) {
    function = reinterpret_cast<Function>(SDL_LoadFunction(object, name));
    if (function == nullptr) {
        error = fmt::format("SDL_ttf has no {}: {}", name, SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace

const TtfLibrary* TtfLibrary::Load(std::string* error) {
    static std::string failure;
    static const std::optional<TtfLibrary> library = Open(kFileNames, &failure);
    if (!library && error != nullptr) {
        *error = failure;
    }
    return library ? &*library : nullptr;
}

std::optional<TtfLibrary> TtfLibrary::Open(std::span<const char* const> files, std::string* error) {
    void* object = nullptr;
    for (const char* file : files) {
        object = SDL_LoadObject(file);
        if (object != nullptr) {
            break;
        }
    }
    std::string reason;
    if (object == nullptr) {
        reason = fmt::format("SDL_ttf cannot be loaded: {}", SDL_GetError());
    } else {
        TtfLibrary t;
        const bool found = Find(object, "TTF_Init", t.init, reason) &&
                           Find(object, "TTF_Quit", t.quit, reason) &&
                           Find(object, "TTF_OpenFont", t.openFont, reason) &&
                           Find(object, "TTF_CloseFont", t.closeFont, reason) &&
                           Find(object, "TTF_SetFontSize", t.setFontSize, reason) &&
                           Find(object, "TTF_FontAscent", t.fontAscent, reason) &&
                           Find(object, "TTF_FontHeight", t.fontHeight, reason) &&
                           Find(object, "TTF_FontLineSkip", t.fontLineSkip, reason) &&
                           Find(object, "TTF_GlyphMetrics32", t.glyphMetrics, reason) &&
                           Find(object, "TTF_GetFontKerningSizeGlyphs32", t.kerningSize, reason) &&
                           Find(object, "TTF_RenderGlyph32_Blended", t.renderGlyphBlended, reason);
        if (found) {
            return t;
        }
        SDL_UnloadObject(object);
    }
    if (error != nullptr) {
        *error = std::move(reason);
    }
    return std::nullopt;
}

}  // namespace app
