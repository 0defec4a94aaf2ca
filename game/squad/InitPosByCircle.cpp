/*
 * Spaces numPoints sphere markers evenly around a horizontal circle. Start derives the angle step
 * that Init multiplies by each index, so Start has to run first; until then the step is 0 and the
 * markers would share one spot.
 */
#include "game/squad/InitPosByCircle.h"

#include <cmath>
#include <numbers>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void InitPosByCircle::Start() {
    constexpr float kTurn = 2.f * std::numbers::pi_v<float>;
    circumference = kTurn * radius;
    if (numPoints <= 0) {
        spdlog::error("InitPosByCircle on \"{}\": numPoints {} is not positive",
                      gameObject().name(), numPoints);
        angleInterval = 0.f;
        return;
    }
    angleInterval = kTurn / static_cast<float>(numPoints);
}

void InitPosByCircle::Init() {
    for (int i = 0; i < numPoints; ++i) {
        // With 5 points the step is 72 degrees: marker 0 lies on the +X side and marker 4 at 288
        // degrees.
        const float angle = static_cast<float>(i) * angleInterval;
        engine::GameObject& marker =
            runtime().CreateGameObject("Point" + std::to_string(i), &transform());
        marker.transform().SetPosition(
            center + glm::vec3(radius * std::cos(angle), 0.f, radius * std::sin(angle)));
        auto* const mesh = marker.AddComponent<engine::MeshRenderer>();
        mesh->shape = engine::MeshShape::Sphere;
        mesh->size = glm::vec3(kMarkerSize);
    }
}

}  // namespace game
