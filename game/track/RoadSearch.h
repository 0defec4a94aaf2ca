#pragma once

#include <string_view>

#include <glm/gtc/quaternion.hpp>

namespace engine {
class Transform;
}

namespace game {

// The first object named `name` below root (depth first), or null.
engine::Transform* FindDescendant(const engine::Transform& root, std::string_view name);

// The turn bosses and monsters are placed with to face the squad: the raw four-component value
// (0, -180, 0, 1) normalised, about 179.36° about the vertical axis.
glm::quat FacingSquad();

}  // namespace game
