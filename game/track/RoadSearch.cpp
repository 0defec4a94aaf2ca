/*
 * Finds a named object in a transform tree and supplies a fixed facing rotation.
 */
#include "game/track/RoadSearch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

// Each child is tested before its own subtree, and root itself is never tested.
engine::Transform* FindDescendant(const engine::Transform& root, std::string_view name) {
    for (engine::Transform* child : root.children()) {
        if (child->gameObject().name() == name) {
            return child;
        }
        if (engine::Transform* found = FindDescendant(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

glm::quat FacingSquad() {
    // glm::quat takes w first: w is 1 and y is -180.
    return glm::normalize(glm::quat(1.f, 0.f, -180.f, 0.f));
}

}  // namespace game
