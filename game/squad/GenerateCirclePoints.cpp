/*
 * Fills a list with random points on a flat disc around the object and converts them to world
 * space once, so the object's later movement does not carry them along.
 */
#include "game/squad/GenerateCirclePoints.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace game {

void GenerateCirclePoints::Start() {
    GeneratePoints();
}

void GenerateCirclePoints::GeneratePoints() {
    points.clear();
    if (totalPoints > 0) {
        points.reserve(static_cast<std::size_t>(totalPoints));
    }
    while (static_cast<int>(points.size()) < totalPoints) {
        const glm::vec2 p = engine::Random::insideUnitCircle();
        points.emplace_back(p.x * radius, 0.f, p.y * radius);
    }
    for (glm::vec3& point : points) {
        point = transform().TransformPoint(point);
    }
}

}  // namespace game
