/*
 * Copies the current framebuffer into a CPU image, turns it right side up and hands it to the PNG
 * writer. The size is checked before anything is allocated or read, and a step that fails leaves
 * its reason in error.
 */
#include "app/render/Screenshot.h"

#include <algorithm>

#include "app/render/Gl.h"

#include "app/render/Png.h"

namespace app {

namespace {

// GL rows run bottom first; PNG rows top first.
void FlipRows(RgbaImage& image) {
    const std::size_t stride = static_cast<std::size_t>(image.size.x) * 4;
    auto* const pixels = image.pixels.data();
    // The two indices meet in the middle: of 5 rows, 0 swaps with 4 and 1 with 3, while row 2
    // stays.
    for (int top = 0, bottom = image.size.y - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(pixels + top * stride, pixels + (top + 1) * stride,
                         pixels + bottom * stride);
    }
}

}  // namespace

bool WriteScreenshotPng(const std::filesystem::path& path, int width, int height,
                        std::string& error) {
    constexpr int kMaxSide = 16384;
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        error = "screenshot size " + std::to_string(width) + "x" + std::to_string(height) +
                " is out of range";
        return false;
    }
    RgbaImage image;
    image.size = {width, height};
    image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // Rows are read without padding, because the buffer holds exactly width * height * 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    if (const GLenum status = glGetError(); status != GL_NO_ERROR) {
        error = "reading the frame back failed (GL error " + std::to_string(status) + ")";
        return false;
    }
    FlipRows(image);
    return WritePng(path, image, error);
}

}  // namespace app
