#include "app/render/FrameRenderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "app/render/Screenshot.h"
#include "app/sdl/SdlBackend.h"
#include "engine/platform/Screen.h"

namespace app {

namespace {
// The sky behind the road until the 3D scene is drawn.
constexpr float kBackground[4] = {0.36f, 0.62f, 0.86f, 1.f};
}  // namespace

FrameRenderer::FrameRenderer(const SdlBackend& window) : window_(window) {}

void FrameRenderer::Render() {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window_.window(), &width, &height);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);

    const PixelRect view = window_.viewport();
    glViewport(view.x, view.y, view.width, view.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(view.x, view.y, view.width, view.height);
    glClearColor(kBackground[0], kBackground[1], kBackground[2], kBackground[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    items_.clear();
    engine::BuildUiDrawList(items_);
    ui_.Draw(items_, glm::vec2(engine::Screen::width(), engine::Screen::height()));
}

bool FrameRenderer::Screenshot(const std::filesystem::path& file, std::string& error) const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window_.window(), &width, &height);
    return WriteScreenshotPng(file, width, height, error);
}

}  // namespace app
