#include "app/WindowBackend.h"
#include "app/web/browser/WebBackend.h"

namespace app {

// A bot's run steps a fixed 1/60 s a frame, so that it plays as the same run does headless.
WindowBackend OpenWindowBackend(const Options& options, std::string* error) {
    std::unique_ptr<WebBackend> canvas = WebBackend::Create(options.bot, error);
    if (!canvas) {
        return {};
    }
    RenderSurface* const surface = canvas.get();
    return {std::move(canvas), surface};
}

}  // namespace app
