/*
 * Turns UI items and labels into one stream of coloured, textured triangles and draws it batch by
 * batch. Draw and DrawLabels empty the shared vertex and batch lists, fill them through the Add
 * methods and end in Flush, which uploads all vertices at once and makes one draw call per batch.
 * UseBatch has to come before AddVertex, because a vertex is counted into the last batch and
 * scaled by its uvScale. Batches keep the order in which they were added, so later items cover
 * earlier ones.
 */
#include "app/render/UiRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

#include <spdlog/spdlog.h>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/ui/Image.h"
#include "engine/ui/ImageFill.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace app {

namespace {

// Maps a point of the item's unit square onto its screen quad.
glm::vec2 OnQuad(const engine::UiDrawItem& item, glm::vec2 unit) {
    // Corner 0 is the origin, corner 3 lies along x and corner 1 along y. Corner 2 is not read:
    // the quad is taken to be a parallelogram, rotated or skewed as it may be.
    const auto& c = item.corners;
    return c[0] + unit.x * (c[3] - c[0]) + unit.y * (c[1] - c[0]);
}

// Relies on anchors being numbered row by row, three to a row, with columns in the order of
// LineAlign. Anchor 5 gives 5 % 3 = 2, the last column.
LineAlign HorizontalAlign(engine::TextAnchor anchor) {
    return static_cast<LineAlign>(static_cast<int>(anchor) % 3);
}

// 0 bottom, 1 middle, 2 top.
int VerticalAlign(engine::TextAnchor anchor) {
    // Rows count from the top: anchor 7 is in row 7 / 3 = 2 and gives 0, the bottom.
    return 2 - static_cast<int>(anchor) / 3;
}

// Two triangles that share the diagonal from (0,0) to (1,1). Drawing uses no index buffer, so the
// shared corners are repeated.
constexpr std::array<glm::vec2, 6> kQuad = {
    glm::vec2{0, 0}, glm::vec2{0, 1}, glm::vec2{1, 1},
    glm::vec2{0, 0}, glm::vec2{1, 1}, glm::vec2{1, 0},
};

// A corner (0..1, y up) of one of a run's glyphs: where it lies in the run's pixels (origin
// bottom-left) and its texel coordinates in the atlas.
struct GlyphCorner {
    glm::vec2 inRun;
    glm::vec2 uv;
};

// Glyph boxes count y down from the top of the run, so y is flipped: in a run 20 high, a glyph
// with min.y 3 and height 10 has its bottom at 20 - 3 - 10 = 7. The v coordinate is flipped to
// match, the bottom corner taking uvMax.y.
GlyphCorner CornerOf(const TextRun& run, const TextRun::Glyph& glyph, glm::vec2 corner) {
    const glm::vec2 bottomLeft(static_cast<float>(glyph.min.x),
                               static_cast<float>(run.size.y - glyph.min.y - glyph.size.y));
    return {bottomLeft + corner * glm::vec2(glyph.size),
            {glm::mix(glyph.uvMin.x, glyph.uvMax.x, corner.x),
             glm::mix(glyph.uvMax.y, glyph.uvMin.y, corner.y)}};
}

}  // namespace

UiRenderer::UiRenderer(const std::vector<std::filesystem::path>& fontFiles) : text_(fontFiles) {
    // One white texel lets plain coloured quads go through the same shader as sprites, since
    // multiplying by white leaves the colour as it is.
    constexpr std::array<std::uint8_t, 4> kWhite = {255, 255, 255, 255};
    white_ = GlTexture({1, 1}, kWhite.data(), 1);
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // The attribute pointer records the buffer bound at this moment in the bound vertex array, so
    // both are bound beforehand. Flush can then refill the same buffer without describing the
    // layout again.
    const auto attribute = [](GLuint index, GLint components, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offset));
    };
    attribute(UiShader::kPositionAttribute, 3, offsetof(Vertex, position));
    attribute(UiShader::kUvAttribute, 2, offsetof(Vertex, uv));
    attribute(UiShader::kColorAttribute, 4, offsetof(Vertex, color));
    glBindVertexArray(0);
}

UiRenderer::~UiRenderer() {
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
}

void UiRenderer::Draw(std::span<const engine::UiDrawItem> items, glm::vec2 screenSize,
                      const ModelDrawer& drawModel) {
    if (!ok() || items.empty()) {
        return;
    }
    // Written as a negated test so that a NaN size is turned away too; Flush divides by it.
    if (!(screenSize.x > 0.f && screenSize.y > 0.f)) {
        spdlog::error("UI screen size {}x{} is not positive; nothing drawn", screenSize.x,
                      screenSize.y);
        return;
    }
    text_.BeginFrame();
    vertices_.clear();
    batches_.clear();
    for (const engine::UiDrawItem& item : items) {
        if (item.model != nullptr) {
            if (drawModel) {
                // What was gathered so far has to be in the framebuffer before the figure, or the
                // figure would end up beneath it. The lists are then emptied so that the next
                // flush does not draw the same triangles twice.
                Flush(screenSize);
                vertices_.clear();
                batches_.clear();
                drawModel(item);
            }
            continue;
        }
        if (item.text != nullptr) {
            AddText(item);
        } else {
            AddImage(item);
        }
    }
    Flush(screenSize);
}

void UiRenderer::DrawNothing() {
    if (!ok()) {
        return;
    }
    vertices_.clear();
    batches_.clear();
    // Takes the same path as real items, so the program, blending and depth state are those of
    // later draws. The three vertices coincide and cover no pixel.
    UseBatch(white_.id(), white_.uvScale(), false, {});
    for (int corner = 0; corner < 3; ++corner) {
        AddVertex({0.f, 0.f}, {0.f, 0.f}, engine::Color::Clear());
    }
    Flush({1.f, 1.f});
    vertices_.clear();
    batches_.clear();
}

void UiRenderer::UseBatch(GLuint texture, glm::vec2 uvScale, bool clipped,
                          const engine::Rect& clip) {
    if (!batches_.empty()) {
        const Batch& last = batches_.back();
        // The clip rectangle counts only when clipping is on, so unclipped batches join whatever
        // theirs holds. The uvScale is not compared, since it belongs to the texture.
        if (last.texture == texture && last.clipped == clipped && (!clipped || last.clip == clip)) {
            return;
        }
    }
    // The batch begins at the next vertex to be added and grows with AddVertex: after 12 vertices
    // it has first 12 and count 0, and one quad of text brings the count to 6.
    batches_.push_back(
        {texture, uvScale, clipped, clip, static_cast<GLsizei>(vertices_.size()), 0});
}

// Needs a batch to be open, as it reads and updates the last one. The scale turns image
// coordinates into texture coordinates: with a uvScale of 0.5, a uv of 1 becomes 0.5.
void UiRenderer::AddVertex(glm::vec2 position, glm::vec2 uv, const engine::Color& color,
                           float depth) {
    vertices_.push_back(
        {{position, depth}, uv * batches_.back().uvScale, {color.r, color.g, color.b, color.a}});
    ++batches_.back().count;
}

void UiRenderer::AddImage(const engine::UiDrawItem& item) {
    const engine::FillShape shape =
        item.image ? engine::ComputeFillShape(*item.image)
                   : engine::ComputeFillShape(engine::FillMethod::kHorizontal, 0, true, 1.f);
    // Fewer than three points enclose no area, so there is nothing to draw.
    if (shape.count < 3) {
        return;
    }
    const GlTexture* texture = nullptr;
    // Where the sprite sits inside the rectangle (all of it unless its aspect is kept).
    glm::vec2 drawMin{0.f};
    glm::vec2 drawSize{1.f};
    if (item.image != nullptr && item.image->sprite() != nullptr) {
        texture = sprites_.Get(*item.image->sprite());
        const engine::Rect rect = item.image->rectTransform().rect();
        // Guards the divisions below; a rectangle without area keeps the default of the whole
        // quad.
        if (rect.size.x > 0.f && rect.size.y > 0.f) {
            // A rectangle 200 by 100 whose sprite is drawn 100 by 100, starting 50 in, gives
            // drawMin (0.25, 0) and drawSize (0.5, 1).
            const engine::Rect drawn = item.image->DrawRect(rect);
            drawMin = (drawn.min - rect.min) / rect.size;
            drawSize = drawn.size / rect.size;
        }
    }
    // Items without a sprite, and sprites for which no texture was returned, are drawn in their
    // plain colour.
    const GlTexture& drawn = texture ? *texture : white_;
    UseBatch(drawn.id(), drawn.uvScale(), item.clipped, item.clip);
    // The texture coordinate follows the point of the fill shape, so a partial fill cuts the image
    // off instead of squeezing it. Shape points have y up while v runs down, hence 1 - y.
    const auto vertex = [&](glm::vec2 p) {
        AddVertex(OnQuad(item, drawMin + p * drawSize), {p.x, 1.f - p.y}, item.color);
    };
    // A fan round the first point: five points give the triangles 0 1 2, 0 2 3 and 0 3 4. It suits
    // only shapes in which the first point sees all the others.
    for (int i = 1; i + 1 < shape.count; ++i) {
        vertex(shape.points[0]);
        vertex(shape.points[static_cast<std::size_t>(i)]);
        vertex(shape.points[static_cast<std::size_t>(i) + 1]);
    }
}

void UiRenderer::AddText(const engine::UiDrawItem& item) {
    const engine::Text& label = *item.text;
    // Edge lengths rather than coordinate differences, so that a rotated item keeps its true size.
    const glm::vec2 quadPixels{glm::length(item.corners[3] - item.corners[0]),
                               glm::length(item.corners[1] - item.corners[0])};
    if (label.text().empty() || quadPixels.x < 1.f || quadPixels.y < 1.f) {
        return;
    }
    const engine::Rect rect = label.rectTransform().rect();
    // Screen pixels per unit of the label's own rectangle, taken from the width alone. A rectangle
    // 200 wide shown 300 pixels wide gives 1.5, and font size 14 becomes 21 pixels.
    const float scale = rect.size.x > 0.f ? quadPixels.x / rect.size.x : 1.f;
    const int fontSize = label.bestFit() ? text_.FitSize(label.text(), label.bestFitMinSize(),
                                                         label.bestFitMaxSize(), rect.size, scale)
                                         : label.fontSize();
    const int pixelSize = static_cast<int>(std::lround(static_cast<float>(fontSize) * scale));
    const engine::TextAnchor anchor = label.alignment();
    const TextRun* const run =
        text_.Run(label.text(), pixelSize, static_cast<int>(std::ceil(quadPixels.x)),
                  HorizontalAlign(anchor));
    if (run == nullptr) {
        return;
    }
    // The run in the item's unit square, placed as the alignment says.
    const glm::vec2 free = glm::vec2(1.f) - glm::vec2(run->size) / quadPixels;
    // A run of 60 by 20 in a quad of 100 by 40 leaves (0.4, 0.5) free, and centring it puts its
    // origin at (0.2, 0.25). A run larger than the quad makes the free part negative, so centred
    // text sticks out equally on both sides.
    const glm::vec2 origin{free.x * 0.5f * static_cast<float>(HorizontalAlign(anchor)),
                           free.y * 0.5f * static_cast<float>(VerticalAlign(anchor))};
    // Glyphs land on whole pixels, or linear filtering blurs them.
    const glm::vec2 unsnapped = OnQuad(item, origin);
    // One shift serves the whole run, so the glyphs keep their distances from each other: an
    // origin at 10.3 moves every glyph by -0.3.
    const glm::vec2 snap = glm::round(unsnapped) - unsnapped;
    for (const TextRun::Glyph& glyph : run->glyphs) {
        // Asked for per glyph because each names its own texture. Their uv are already atlas
        // coordinates, so the scale is 1.
        UseBatch(glyph.texture, glm::vec2(1.f), item.clipped, item.clip);
        for (const glm::vec2 corner : kQuad) {
            const GlyphCorner at = CornerOf(*run, glyph, corner);
            AddVertex(OnQuad(item, origin + at.inRun / quadPixels) + snap, at.uv, item.color);
        }
    }
}

void UiRenderer::DrawLabels(std::span<const ScreenLabel> labels, glm::vec2 screenSize,
                            LabelLayout& layout) {
    // Emptied before the early return, so that drawnLabels() does not report the labels of an
    // earlier call.
    placedLabels_.clear();
    if (!ok() || labels.empty() || !(screenSize.x > 0.f && screenSize.y > 0.f)) {
        return;
    }
    text_.BeginFrame();
    vertices_.clear();
    batches_.clear();
    // The largest letters first (the nearest, or the ones that matter most: a gate's sign
    // before an enemy's hit points), so that a small label never pushes out a big one; those
    // that give way after all the others; equals keep the list's order. (A plain sort with the
    // index as the last key: a stable sort would allocate its buffer every frame.)
    order_.resize(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        order_[i] = i;
    }
    // Sizes 20, 30 and 30, the last giving way, come out in the order 1, 0, 2.
    std::sort(order_.begin(), order_.end(), [&labels](std::size_t a, std::size_t b) {
        if (labels[a].givesWay != labels[b].givesWay) {
            return labels[b].givesWay;
        }
        if (labels[a].pixelSize != labels[b].pixelSize) {
            return labels[a].pixelSize > labels[b].pixelSize;
        }
        return a < b;
    });
    // Indexed like labels, not like order_, because the drawing loop looks runs up by label index.
    // The pointers are used until that loop ends, across the later calls of text_.Run.
    runs_.assign(labels.size(), nullptr);
    for (const std::size_t i : order_) {
        const ScreenLabel& label = labels[i];
        const int pixelSize = static_cast<int>(std::lround(label.pixelSize));
        const TextRun* const run = text_.Run(label.text, pixelSize, 0, LineAlign::kCenter);
        if (run == nullptr) {
            continue;
        }
        // A label may move down by up to its own height; one that gives way, by twice that:
        // always far enough to pass under a label as tall as itself.
        const glm::vec2 size(run->size);
        const float reach = label.givesWay ? size.y * 2.f : size.y;
        // The box offered is centred on the label's point. Without a result the label is left out
        // of this frame.
        if (const std::optional<float> drop =
                layout.Place({label.position - size * 0.5f, size}, reach)) {
            placedLabels_.emplace_back(i, *drop);
            runs_[i] = run;
        }
    }
    // Drawn far first, as the list runs.
    std::sort(placedLabels_.begin(), placedLabels_.end());
    for (const auto& [i, drop] : placedLabels_) {
        const ScreenLabel& label = labels[i];
        // Six hundredths of the letter size but at least one pixel: 40 gives 2.4, while 10 gives
        // 1. The shadow goes right and down, and as y points up, both it and the drop are
        // subtracted. Its opacity follows the label's, so the two fade together.
        const float shadow = std::max(1.f, label.pixelSize * 0.06f);
        AddLabel(label, *runs_[i], {shadow, -shadow - drop},
                 {0.f, 0.f, 0.f, 0.45f * label.color.a});
        AddLabel(label, *runs_[i], {0.f, -drop}, label.color);
    }
    Flush(screenSize);
}

void UiRenderer::AddLabel(const ScreenLabel& label, const TextRun& run, glm::vec2 offset,
                          const engine::Color& color) {
    // The run's bottom-left corner, rounded once for all glyphs so that they stay on whole pixels.
    // The shadow's offset is rounded along with it.
    const glm::vec2 origin = glm::round(label.position - glm::vec2(run.size) * 0.5f + offset);
    for (const TextRun::Glyph& glyph : run.glyphs) {
        UseBatch(glyph.texture, glm::vec2(1.f), false, {});
        for (const glm::vec2 corner : kQuad) {
            const GlyphCorner at = CornerOf(run, glyph, corner);
            AddVertex(origin + at.inRun, at.uv, color, label.ndcDepth);
        }
    }
}

void UiRenderer::Flush(glm::vec2 screenSize) const {
    if (vertices_.empty()) {
        return;
    }
    // Scissor boxes are in framebuffer pixels while clips are in screen pixels, so clips are
    // scaled and moved by the current viewport. Reading it on each flush follows any change made
    // between two of them.
    std::array<GLint, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    const glm::vec2 viewportMin{static_cast<float>(viewport[0]), static_cast<float>(viewport[1])};
    const glm::vec2 toViewport =
        glm::vec2(static_cast<float>(viewport[2]), static_cast<float>(viewport[3])) / screenSize;

    shader_.Use(screenSize.x, screenSize.y);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // A new store on every flush lets the driver keep the old one for draws still pending instead
    // of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    // Labels sit at their point's depth and hide where the scene covers them; everything else
    // lies on the near plane, where the test always passes. One depth state for both keeps a CPU
    // rasterizer to one compiled variant of the UI shader.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    // The triangles of kQuad run clockwise with y up, which GL counts as back faces by default;
    // culling would drop them.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1
    // * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    for (const Batch& batch : batches_) {
        if (batch.clipped) {
            // Rounded outwards so that partly covered edge pixels stay. With a viewport twice the
            // screen size, a clip from x 10 to 50.3 becomes 20 to 101, a width of 81. GL rejects
            // negative sizes, hence the limit at 0.
            const glm::vec2 lo = glm::floor(viewportMin + batch.clip.min * toViewport);
            const glm::vec2 hi = glm::ceil(viewportMin + batch.clip.max() * toViewport);
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(lo.x), static_cast<GLint>(lo.y),
                      static_cast<GLsizei>(std::max(hi.x - lo.x, 0.f)),
                      static_cast<GLsizei>(std::max(hi.y - lo.y, 0.f)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, batch.texture);
        glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    }
    // Scissor and depth mask would also limit later clears, so they are put back. Blending stays
    // on and culling off after the return.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

}  // namespace app
