#pragma once

#include <cstdint>

#include <glm/vec2.hpp>
#include "app/render/Gl.h"

namespace app {

// An owned RGBA texture with linear filtering, clamped at the edges. It is stored at power-of-two
// extents with the image in the corner nearest the origin: a CPU rasterizer specialises its
// sampling code on whether a texture's sides are powers of two, so mixed shapes would each cost a
// fresh compile at their first draw. Texture coordinates over the image (0 to 1) are multiplied
// by uvScale() to reach the stored texels.
class GlTexture {
public:
    GlTexture() = default;
    // rgba holds size.y rows, top first, of rowPixels pixels each (rowPixels >= size.x); with
    // null the texels are left undefined, for the owner to fill.
    GlTexture(glm::ivec2 size, const std::uint8_t* rgba, int rowPixels);
    ~GlTexture();
    GlTexture(GlTexture&& other) noexcept;
    GlTexture& operator=(GlTexture&& other) noexcept;
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    GLuint id() const { return id_; }
    // The image's size, in pixels.
    glm::ivec2 size() const { return size_; }
    // The size it is stored at: each side the smallest power of two that holds the image's.
    glm::ivec2 storedSize() const { return stored_; }
    // The image's share of the stored texture along each axis.
    glm::vec2 uvScale() const { return glm::vec2(size_) / glm::vec2(stored_); }
    explicit operator bool() const { return id_ != 0; }

private:
    GLuint id_ = 0;
    glm::ivec2 size_{0};
    glm::ivec2 stored_{1};
};

}  // namespace app
