/*
 * Draws a whole frame with OpenGL: a black target, the sky and scene inside the view rectangle,
 * then labels and the UI, with model views drawn from within the UI pass. Render, RenderInto and
 * Screenshot share Draw and give it their own target size and view. The scene list is collected
 * anew for each Draw and also supplies the labels.
 */
#include "app/render/FrameRenderer.h"

#include <array>
#include <cmath>

#include <glm/common.hpp>

#include "app/render/Gl.h"
#include "app/render/OffscreenTarget.h"
#include "app/render/RenderSurface.h"
#include "app/render/Screenshot.h"
#include "engine/platform/Screen.h"

namespace app {

FrameRenderer::FrameRenderer(const RenderSurface& surface) : surface_(surface) {}

void FrameRenderer::WarmUp() {
    scene_.DrawEmptyPasses(SceneRenderer::Passes::kOpaque);
    ui_.DrawNothing();
    // Done before this returns, not behind whatever draws next, on whichever thread.
    glFinish();
}

void FrameRenderer::Render() {
    Draw(surface_.drawableSize(), surface_.viewport());
    // The scene's passes that the first frame showing it lacks are drawn empty behind the
    // second, so that a driver compiling shaders at their first draw does not stall the first
    // frame on screen, nor a later one in play.
    if (sceneList_.hasCamera && sceneFrames_ < 2 && ++sceneFrames_ == 2) {
        // The counter rises only on frames with a camera and stops at 2, so this branch is not
        // taken again.
        scene_.DrawEmptyPasses();
    }
}

void FrameRenderer::RenderInto(glm::ivec2 size) {
    Draw(size, {0, 0, size.x, size.y});
}

void FrameRenderer::Draw(glm::ivec2 target, const PixelRect& view) {
    // glClear obeys the scissor box, so a test left on would keep the black from reaching the
    // whole target.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, target.x, target.y);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);

    glViewport(view.x, view.y, view.width, view.height);
    // glClear ignores the viewport; without the scissor the sky would also cover the black around
    // the view.
    glEnable(GL_SCISSOR_TEST);
    glScissor(view.x, view.y, view.width, view.height);
    glClearColor(SceneRenderer::kSky[0], SceneRenderer::kSky[1], SceneRenderer::kSky[2], 1.f);
    glClearDepthf(1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    const glm::vec2 screen(engine::Screen::width(), engine::Screen::height());
    collector_.Collect(sceneList_);
    scene_.Draw(sceneList_);
    items_.clear();
    // Built before the labels are drawn because their layout starts from these items.
    engine::BuildUiDrawList(items_);
    labelLayout_.Begin(items_, screen);
    ui_.DrawLabels(sceneList_.labels, screen, labelLayout_);
    ui_.Draw(items_, screen,
             [this, screen](const engine::UiDrawItem& item) { DrawModelView(item, screen); });
}

// Maps the item's box from screen units to pixels of the current viewport. With a viewport 800
// wide and a screen 400 wide the scale is 2, so corners from 50 to 150 start 100 pixels in and
// span 200.
void FrameRenderer::DrawModelView(const engine::UiDrawItem& item, glm::vec2 screen) {
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    const glm::vec2 scale =
        glm::vec2(static_cast<float>(viewport[2]), static_cast<float>(viewport[3])) / screen;
    glm::vec2 lo = item.corners[0];
    glm::vec2 hi = item.corners[0];
    for (const glm::vec2& corner : item.corners) {
        lo = glm::min(lo, corner);
        hi = glm::max(hi, corner);
    }
    const int x = viewport[0] + static_cast<int>(std::floor(lo.x * scale.x));
    const int y = viewport[1] + static_cast<int>(std::floor(lo.y * scale.y));
    const int width = static_cast<int>(std::ceil((hi.x - lo.x) * scale.x));
    const int height = static_cast<int>(std::ceil((hi.y - lo.y) * scale.y));
    // An empty box has nothing to show, and a height of 0 would break the division below.
    if (width <= 0 || height <= 0) {
        return;
    }
    collector_.CollectFigure(*item.model, static_cast<float>(width) / static_cast<float>(height),
                             figureList_);
    glViewport(x, y, width, height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
    glClearDepthf(1.f);
    // Clears depth only, and only in this box, so that the scene's depth cannot hide the figure
    // and the colours behind it stay.
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    scene_.Draw(figureList_);
    // The UI pass goes on after this call, so it needs its viewport back.
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

bool FrameRenderer::Screenshot(const std::filesystem::path& file, glm::ivec2 size,
                               std::string& error) {
    const OffscreenTarget target(size);
    if (!target.complete()) {
        error = "no " + std::to_string(size.x) + "x" + std::to_string(size.y) + " framebuffer";
        return false;
    }
    Draw(size, FitLetterbox(size, {engine::Screen::width(), engine::Screen::height()}));
    return WriteScreenshotPng(file, size.x, size.y, error);
}

}  // namespace app
