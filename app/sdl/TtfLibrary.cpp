/*
 * Binds SDL_ttf at run time: Load runs Open once per process on the platform's file name, and Open
 * fills a table of function pointers that is handed out only when complete. Callers share that one
 * table through a pointer that stays valid until static destruction.
 */
#include "app/sdl/TtfLibrary.h"

#include "app/sdl/SdlSharedObject.h"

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

}  // namespace

const TtfLibrary* TtfLibrary::Load(std::string* error) {
    // Both statics are set once, so a failed load isn't tried again; the kept text lets later
    // callers get the same reason.
    static std::string failure;
    static const std::optional<TtfLibrary> library = Open(kFileNames, &failure);
    if (!library && error != nullptr) {
        *error = failure;
    }
    return library ? &*library : nullptr;
}

std::optional<TtfLibrary> TtfLibrary::Open(std::span<const char* const> files, std::string* error) {
    SdlSharedObject object("SDL_ttf", files);
    TtfLibrary t;
    // The chain stops at the first name not found, so a partly filled table never leaves this
    // function.
    const bool found = object.loaded() && object.Find("TTF_Init", t.init) &&
                       object.Find("TTF_Quit", t.quit) && object.Find("TTF_OpenFont", t.openFont) &&
                       object.Find("TTF_CloseFont", t.closeFont) &&
                       object.Find("TTF_SetFontSize", t.setFontSize) &&
                       object.Find("TTF_FontAscent", t.fontAscent) &&
                       object.Find("TTF_FontHeight", t.fontHeight) &&
                       object.Find("TTF_FontLineSkip", t.fontLineSkip) &&
                       object.Find("TTF_GlyphMetrics32", t.glyphMetrics) &&
                       object.Find("TTF_GetFontKerningSizeGlyphs32", t.kerningSize) &&
                       object.Find("TTF_RenderGlyph32_Blended", t.renderGlyphBlended);
    if (found) {
        // The pointers in the table lead into the library, so it has to stay loaded after the
        // local object goes.
        object.Keep();
        return t;
    }
    if (error != nullptr) {
        *error = object.error();
    }
    return std::nullopt;
}

}  // namespace app
