#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/render/UiRenderer.h"
#include "app/render/scene/SceneCollector.h"
#include "app/render/scene/SceneDrawList.h"
#include "app/render/scene/SceneRenderer.h"
#include "app/sdl/Letterbox.h"
#include "engine/ui/UiDrawList.h"

namespace app {

class SdlBackend;

// Draws one frame into the window: black bars around the letterboxed logical screen, the sky,
// the 3D scene from the main camera with its labels, then the UI. It reads the scene and
// changes nothing.
class FrameRenderer {
public:
    explicit FrameRenderer(const SdlBackend& window);

    bool ok() const { return ui_.ok() && scene_.ok(); }
    void Render();
    // The same frame into the framebuffer bound now, of `size` pixels, filled edge to edge (an
    // off-window target, such as a benchmark's 720x1280 one).
    void RenderInto(glm::ivec2 size);
    // The last rendered frame (the whole window) as a PNG.
    bool Screenshot(const std::filesystem::path& file, std::string& error) const;

private:
    // Black bars over the whole target, then the frame inside `view`.
    void Draw(glm::ivec2 target, const PixelRect& view);

    const SdlBackend& window_;
    SceneRenderer scene_;
    SceneCollector collector_;
    SceneDrawList sceneList_;
    UiRenderer ui_;
    std::vector<engine::UiDrawItem> items_;
};

}  // namespace app
