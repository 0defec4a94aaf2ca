/*
 * Keeps an object facing a target, and leaves its rotation alone when there is none.
 */
#include "game/squad/UserAnimatorMove.h"

#include "engine/core/Transform.h"

namespace game {

void UserAnimatorMove::Update() {
    if (!target) {
        return;
    }
    glm::vec3 point = target->position();
    // Levelling the point keeps the object from tilting up or down.
    point.y = transform().position().y;
    transform().LookAt(point);
}

}  // namespace game
