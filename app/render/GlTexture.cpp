/*
 * Stores an image in the origin corner of a power-of-two texture and pads its far edges, so that
 * linear filtering there blends in no undefined texels. The constructor allocates the storage and
 * uploads through pixel-store settings that the padding relies on too. Each texture name has one
 * owner: a move leaves 0 behind, which the destructor skips.
 */
#include "app/render/GlTexture.h"

#include <bit>
#include <utility>

namespace app {

namespace {

// A side of 720 is stored as 1024 and one of 1024 stays as it is. Zero or less becomes 1, so
// uvScale() never divides by zero.
int StoredExtent(int extent) {
    return extent > 0 ? static_cast<int>(std::bit_ceil(static_cast<unsigned>(extent))) : 1;
}

// Uploads the image, then repeats its last column and last row once past it, so that filtering
// at the image's far edges reads the edge texels as clamping to the image would.
void Upload(glm::ivec2 size, const std::uint8_t* rgba, int rowPixels, glm::ivec2 stored) {
    const auto texel = [rgba, rowPixels](int x, int y) {
        return rgba + (static_cast<std::size_t>(y) * static_cast<std::size_t>(rowPixels) +
                       static_cast<std::size_t>(x)) *
                          4;
    };
    const auto put = [](int x, int y, int width, int height, const std::uint8_t* pixels) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    };
    put(0, 0, size.x, size.y, rgba);
    // An image of 100x64 is stored at 128x64 and needs only the right margin; along the other axis
    // GL's own edge clamping does the work.
    const bool rightMargin = stored.x > size.x;
    const bool bottomMargin = stored.y > size.y;
    if (rightMargin) {
        // GL_UNPACK_ROW_LENGTH still holds rowPixels here, so a strip one pixel wide steps a whole
        // source row per texel and reads the last column in place.
        put(size.x, 0, 1, size.y, texel(size.x - 1, 0));
    }
    if (bottomMargin) {
        put(0, size.y, size.x, 1, texel(0, size.y - 1));
    }
    if (rightMargin && bottomMargin) {
        put(size.x, size.y, 1, 1, texel(size.x - 1, size.y - 1));
    }
}

}  // namespace

GlTexture::GlTexture(glm::ivec2 size, const std::uint8_t* rgba, int rowPixels)
    : size_(size), stored_(StoredExtent(size.x), StoredExtent(size.y)) {
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, stored_.x, stored_.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    if (rgba != nullptr && size.x > 0 && size.y > 0) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
        Upload(size, rgba, rowPixels, stored_);
        // The row length is context state: left set, it would skew later uploads of tightly packed
        // rows, such as the glyph atlas's.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
}

GlTexture::~GlTexture() {
    if (id_ != 0) {
        glDeleteTextures(1, &id_);
    }
}

GlTexture::GlTexture(GlTexture&& other) noexcept
    : id_(std::exchange(other.id_, 0)), size_(other.size_), stored_(other.stored_) {}

GlTexture& GlTexture::operator=(GlTexture&& other) noexcept {
    // Without this test a self-assignment would delete the texture it is about to keep.
    if (this != &other) {
        if (id_ != 0) {
            glDeleteTextures(1, &id_);
        }
        id_ = std::exchange(other.id_, 0);
        size_ = other.size_;
        stored_ = other.stored_;
    }
    return *this;
}

}  // namespace app
