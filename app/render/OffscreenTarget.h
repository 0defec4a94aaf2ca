#pragma once

#include <glm/vec2.hpp>
#include "app/render/Gl.h"

namespace app {

// A colour and depth framebuffer of a fixed size, bound while it lives (the window's own
// framebuffer is bound again when it goes): a frame of the asked size whatever the window or
// the display is.
class OffscreenTarget {
public:
    explicit OffscreenTarget(glm::ivec2 size);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    glm::ivec2 size() const { return size_; }
    bool complete() const;

private:
    glm::ivec2 size_;
    GLint previous_ = 0;
    GLuint framebuffer_ = 0;
    GLuint buffers_[2] = {};
};

}  // namespace app
