#pragma once

#include <optional>
#include <span>
#include <string>

#include <SDL_ttf.h>

namespace app {

// The SDL_ttf functions the UI font calls, found in the library when the font is first opened
// instead of by the program's loader before main: SDL_ttf brings FreeType, HarfBuzz and GLib
// with it, seven libraries that held back the start of the program before anything was shown.
struct TtfLibrary {
    decltype(&TTF_Init) init = nullptr;
    decltype(&TTF_Quit) quit = nullptr;
    decltype(&TTF_OpenFont) openFont = nullptr;
    decltype(&TTF_CloseFont) closeFont = nullptr;
    decltype(&TTF_SetFontSize) setFontSize = nullptr;
    decltype(&TTF_FontAscent) fontAscent = nullptr;
    decltype(&TTF_FontHeight) fontHeight = nullptr;
    decltype(&TTF_FontLineSkip) fontLineSkip = nullptr;
    decltype(&TTF_GlyphMetrics32) glyphMetrics = nullptr;
    decltype(&TTF_GetFontKerningSizeGlyphs32) kerningSize = nullptr;
    decltype(&TTF_RenderGlyph32_Blended) renderGlyphBlended = nullptr;

    // The installed library, loaded on the first call and kept for the rest of the process;
    // null, with the reason in error, when it or one of its functions is missing.
    static const TtfLibrary* Load(std::string* error);
    // The first of `files` that loads, kept loaded; none, with the reason in error, when none
    // loads or the one that does lacks a function.
    static std::optional<TtfLibrary> Open(std::span<const char* const> files, std::string* error);
};

}  // namespace app
