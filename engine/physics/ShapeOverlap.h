#pragma once

#include <glm/vec3.hpp>

#include "engine/physics/Shape.h"

namespace engine {

// Exact overlap tests between placed shapes. Touching counts as overlapping.
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

// The geometric pieces the tests are built from.
float PointSegmentDistanceSq(const glm::vec3& point, const glm::vec3& start, const glm::vec3& end);
float SegmentSegmentDistanceSq(const glm::vec3& start1, const glm::vec3& end1,
                               const glm::vec3& start2, const glm::vec3& end2);
// Squared distance from a point to an oriented box (zero inside).
float PointBoxDistanceSq(const glm::vec3& point, const WorldShape& box);
// Squared distance from a segment to an oriented box (zero when they meet).
float SegmentBoxDistanceSq(const glm::vec3& start, const glm::vec3& end, const WorldShape& box);
// Separating-axis test of two oriented boxes.
bool BoxesOverlap(const WorldShape& a, const WorldShape& b);

}  // namespace engine
