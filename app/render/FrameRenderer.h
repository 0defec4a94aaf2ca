#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/render/UiRenderer.h"
#include "app/render/scene/SceneCollector.h"
#include "app/render/scene/SceneDrawList.h"
#include "app/render/scene/SceneRenderer.h"
#include "app/sdl/Letterbox.h"
#include "engine/ui/UiDrawList.h"

namespace app {

class RenderSurface;

// Draws one frame into a window or canvas: black bars around the letterboxed logical screen, the
// sky, the 3D scene from the main camera with its labels, then the UI. It reads the scene and
// changes nothing.
class FrameRenderer {
public:
    explicit FrameRenderer(const RenderSurface& surface);

    bool ok() const { return ui_.ok() && scene_.ok(); }
    // Draws the UI and the scene's opaque pass once with nothing to show, so that a driver that
    // compiles a pipeline at its first draw (a CPU rasterizer does) compiles the two that the
    // first frame on screen needs now, and waits until the driver has done them. Reads nothing
    // of the game; leaves the framebuffer as it was.
    void WarmUp();
    void Render();
    // The same frame into the framebuffer bound now, of `size` pixels, filled edge to edge (an
    // off-window target, such as a benchmark's 720x1280 one).
    void RenderInto(glm::ivec2 size);
    // The current frame drawn again off the window, `size` pixels letterboxed as the window
    // would show it, as a PNG: the same picture whatever size the display gave the window.
    bool Screenshot(const std::filesystem::path& file, glm::ivec2 size, std::string& error);

    // Where the last frame put its 3D labels, and the HUD boxes they keep clear of.
    const LabelLayout& labelLayout() const { return labelLayout_; }
    // The 3D labels of the last frame, and which of them it drew (see UiRenderer::drawnLabels).
    std::span<const ScreenLabel> labels() const { return sceneList_.labels; }
    std::span<const std::pair<std::size_t, float>> drawnLabels() const { return ui_.drawnLabels(); }
    // The UI layer whose passing effects labels may lie under (see LabelLayout).
    void SetLabelPassingEffects(const engine::Transform* layer) {
        labelLayout_.SetPassingEffects(layer);
    }

private:
    // Black bars over the whole target, then the frame inside `view`.
    void Draw(glm::ivec2 target, const PixelRect& view);
    // A UI model view's figure inside its rectangle of the current viewport.
    void DrawModelView(const engine::UiDrawItem& item, glm::vec2 screen);

    const RenderSurface& surface_;
    SceneRenderer scene_;
    SceneCollector collector_;
    SceneDrawList sceneList_;
    SceneDrawList figureList_;
    UiRenderer ui_;
    std::vector<engine::UiDrawItem> items_;
    LabelLayout labelLayout_;
    // Frames rendered into the window that showed the scene, counted up to the second.
    int sceneFrames_ = 0;
};

}  // namespace app
