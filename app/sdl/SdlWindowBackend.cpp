/*
 * Opens the SDL window and hands it back twice: as the owned backend and as its render surface.
 */
#include "app/WindowBackend.h"
#include "app/sdl/SdlBackend.h"

namespace app {

WindowBackend OpenWindowBackend(const Options& options, std::string* error) {
    std::unique_ptr<SdlBackend> window =
        SdlBackend::Create({.windowSize = options.windowSize}, error);
    if (!window) {
        return {};
    }
    // Taken before the move below empties window.
    RenderSurface* const surface = window.get();
    return {std::move(window), surface};
}

}  // namespace app
