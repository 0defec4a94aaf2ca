/*
 * Creates a framebuffer with colour and depth renderbuffers and keeps it bound until destruction,
 * which rebinds whichever framebuffer was bound before. Nested targets must therefore end in
 * reverse order.
 */
#include "app/render/OffscreenTarget.h"

namespace app {

OffscreenTarget::OffscreenTarget(glm::ivec2 size) : size_(size) {
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous_);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(2, buffers_);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers_[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers_[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, buffers_[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers_[1]);
}

OffscreenTarget::~OffscreenTarget() {
    // Rebinding comes first, since deleting a bound framebuffer would make GL fall back to
    // framebuffer 0.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_));
    glDeleteRenderbuffers(2, buffers_);
    glDeleteFramebuffers(1, &framebuffer_);
}

bool OffscreenTarget::complete() const {
    // This asks about the framebuffer bound now, so the answer is about this target only while it
    // is still bound.
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace app
