#pragma once

#include <cstdint>

#include <glm/vec2.hpp>
#include "app/render/Gl.h"

namespace app {

// An owned RGBA texture with linear filtering, clamped at the edges.
class GlTexture {
public:
    GlTexture() = default;
    // rgba holds size.y rows, top first, of rowPixels pixels each (rowPixels >= size.x).
    GlTexture(glm::ivec2 size, const std::uint8_t* rgba, int rowPixels);
    ~GlTexture();
    GlTexture(GlTexture&& other) noexcept;
    GlTexture& operator=(GlTexture&& other) noexcept;
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    GLuint id() const { return id_; }
    glm::ivec2 size() const { return size_; }
    explicit operator bool() const { return id_ != 0; }

private:
    GLuint id_ = 0;
    glm::ivec2 size_{0};
};

}  // namespace app
