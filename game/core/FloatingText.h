#pragma once

#include <glm/vec3.hpp>

namespace engine {
class GameObject;
}

namespace game {

// Sends a pooled 3D text (a damage number, a squad's change) on its way: it rises by `localRise`
// in its parent's units over `seconds`, fades out over the second half, and returns to its pool
// at the end with its colour whole again.
void RiseAndFade(engine::GameObject& text, const glm::vec3& localRise, float seconds);

}  // namespace game
