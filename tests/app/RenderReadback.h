#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include <epoxy/gl.h>
#include <glm/vec2.hpp>

#include "app/sdl/SdlBackend.h"

namespace app::test {

// The window's pixels, as read back after a frame (rows bottom-up).
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // Summed brightness (0..765 a pixel) of the box of half-size `r` around a point.
    long Brightness(glm::ivec2 at, int r) const {
        long sum = 0;
        for (int y = at.y - r; y <= at.y + r; ++y) {
            for (int x = at.x - r; x <= at.x + r; ++x) {
                if (x >= 0 && y >= 0 && x < width && y < height) {
                    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
                    sum += rgba[i] + rgba[i + 1] + rgba[i + 2];
                }
            }
        }
        return sum;
    }
    // How many nearly white pixels (a label's letters) the box of half-size `r` holds.
    int WhitePixels(glm::ivec2 at, int r) const {
        int count = 0;
        for (int y = std::max(at.y - r, 0); y <= std::min(at.y + r, height - 1); ++y) {
            for (int x = std::max(at.x - r, 0); x <= std::min(at.x + r, width - 1); ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
                count += rgba[i] > 235 && rgba[i + 1] > 235 && rgba[i + 2] > 235 ? 1 : 0;
            }
        }
        return count;
    }
    // How many pixels of the box from `lo` to `hi` (exclusive) pass `test` (an r, g, b array).
    template <class Test>
    int Count(glm::ivec2 lo, glm::ivec2 hi, const Test& test) const {
        int count = 0;
        for (int y = std::max(lo.y, 0); y < std::min(hi.y, height); ++y) {
            for (int x = std::max(lo.x, 0); x < std::min(hi.x, width); ++x) {
                count += test(Pixel({x, y})) ? 1 : 0;
            }
        }
        return count;
    }
    std::array<int, 3> Pixel(glm::ivec2 at) const {
        const std::size_t i = (static_cast<std::size_t>(at.y) * width + at.x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

// What the window holds once the frame just drawn has finished.
inline Frame ReadBack(const SdlBackend& window) {
    glFinish();
    Frame frame;
    SDL_GL_GetDrawableSize(window.window(), &frame.width, &frame.height);
    frame.rgba.resize(static_cast<std::size_t>(frame.width * frame.height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, frame.rgba.data());
    return frame;
}

}  // namespace app::test
