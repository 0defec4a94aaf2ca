#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include "app/render/Gl.h"

#include "app/render/GlTexture.h"
#include "app/render/LabelLayout.h"
#include "app/render/SpriteTextures.h"
#include "app/render/TextRenderer.h"
#include "app/render/UiShader.h"
#include "app/render/scene/SceneDrawList.h"
#include "engine/ui/UiDrawList.h"

namespace app {

// Draws the UI draw list over whatever is in the current framebuffer: coloured and sprite quads
// (fill shapes included), texts, each in its item's colour and clip. Needs a current OpenGL 3.3
// core or ES 3.0 context for its whole life.
class UiRenderer {
public:
    explicit UiRenderer(const std::vector<std::filesystem::path>& fontFiles = DefaultFontFiles());
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // False when the shader did not build (logged); Draw then draws nothing.
    bool ok() const { return shader_.ok(); }

    // Draws a 3D figure item (a model view) into the current framebuffer in its place in the
    // draw order; the UI drawn before it is already there.
    using ModelDrawer = std::function<void(const engine::UiDrawItem&)>;

    // Draws items, whose coordinates are pixels of a screen of screenSize (origin bottom-left),
    // stretched over the current GL viewport. Model views go to drawModel (skipped without).
    void Draw(std::span<const engine::UiDrawItem> items, glm::vec2 screenSize,
              const ModelDrawer& drawModel = {});

    // Draws 3D labels brought to the screen (far first), each centred on its point with a soft
    // shadow and hidden where the scene in front covers it. The layout, begun with the HUD,
    // decides which of them fit: the largest are placed first, those that give way last.
    void DrawLabels(std::span<const ScreenLabel> labels, glm::vec2 screenSize, LabelLayout& layout);
    // Draws one triangle of no area as the UI and the labels are drawn: a driver that compiles
    // a pipeline at its first draw, as a CPU rasterizer does, compiles the UI's now instead of
    // in the first frame with text. Leaves the framebuffer as it was.
    void DrawNothing();
    // The labels the last DrawLabels drew: their index in its list and how far the layout moved
    // each down.
    std::span<const std::pair<std::size_t, float>> drawnLabels() const { return placedLabels_; }

    TextRenderer& text() { return text_; }
    SpriteTextures& sprites() { return sprites_; }

private:
    struct Vertex {
        glm::vec3 position;  // screen pixels and the depth tested at (labels: their point's)
        glm::vec2 uv;
        glm::vec4 color;
    };
    // Consecutive triangles drawn with one texture and one clip.
    struct Batch {
        GLuint texture = 0;
        glm::vec2 uvScale{1.f};  // the texture's, applied to its vertices' coordinates
        bool clipped = false;
        engine::Rect clip;
        GLsizei first = 0;
        GLsizei count = 0;
    };

    void AddImage(const engine::UiDrawItem& item);
    void AddText(const engine::UiDrawItem& item);
    void AddLabel(const ScreenLabel& label, const TextRun& run, glm::vec2 offset,
                  const engine::Color& color);
    // Starts a new batch unless the last one has the same texture and clip.
    void UseBatch(GLuint texture, glm::vec2 uvScale, bool clipped, const engine::Rect& clip);
    // Adds a vertex to the last batch; uv runs over its texture's image (0 to 1).
    void AddVertex(glm::vec2 position, glm::vec2 uv, const engine::Color& color,
                   float depth = kNearPlane);
    // Draws the gathered triangles, tested against the scene's depth buffer without writing it.
    void Flush(glm::vec2 screenSize) const;

    // The depth, in normalised device coordinates, in front of anything the scene draws.
    static constexpr float kNearPlane = -1.f;

    UiShader shader_;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    GlTexture white_;
    SpriteTextures sprites_;
    TextRenderer text_;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<std::size_t> order_;
    // Each label's run, for those the layout took this frame.
    std::vector<const TextRun*> runs_;
    // The labels taken this frame: their index and how far the layout moved them down.
    std::vector<std::pair<std::size_t, float>> placedLabels_;
};

}  // namespace app
