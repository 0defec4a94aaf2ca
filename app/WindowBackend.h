#pragma once

#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "engine/platform/Backend.h"

namespace app {

class RenderSurface;

// The window the program plays in when it is not headless, and the surface its frames are drawn
// into (which the backend owns).
struct WindowBackend {
    std::unique_ptr<engine::Backend> backend;
    RenderSurface* surface = nullptr;
};

// The SDL window on the desktop, the page's canvas in a browser; no backend, with the reason in
// error, when it cannot be made.
WindowBackend OpenWindowBackend(const Options& options, std::string* error);

}  // namespace app
