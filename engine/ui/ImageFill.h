#pragma once

#include <array>

#include <glm/vec2.hpp>

#include "engine/ui/Image.h"

namespace engine {

// The visible part of an image as a triangle fan around points[0], in the image's unit square
// ((0,0) bottom-left, (1,1) top-right), which is also the sprite's texture coordinates. The
// renderer maps a point p to corner[0] + p.x (corner[3] - corner[0]) + p.y (corner[1] - corner[0]).
struct FillShape {
    std::array<glm::vec2, 7> points{};
    int count = 0;  // 0: nothing visible
};

// A radial fill sweeps fillAmount × 360° around the centre from the origin side, clockwise or
// not; horizontal and vertical fills keep the fillAmount part next to the origin side.
FillShape ComputeFillShape(FillMethod method, int origin, bool clockwise, float amount);
// The whole square unless the image is filled.
FillShape ComputeFillShape(const Image& image);

}  // namespace engine
