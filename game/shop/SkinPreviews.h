#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

// The 3D skin previews of a screen: one shown at a time, turned about its up axis by a finger
// dragged across the screen.
class SkinPreviews {
public:
    // Degrees of turn per pixel of horizontal finger movement.
    static constexpr float kDefaultRotationSpeed = 0.5f;

    // Hides every preview.
    static void HideAll(const std::vector<engine::Ref<engine::GameObject>>& skins);
    // Hides every preview but skins[index]; that one (or null when there is none) is returned.
    static engine::GameObject* ShowOnly(const std::vector<engine::Ref<engine::GameObject>>& skins,
                                        int index);
    // While one finger moves, turns `shown` by -(its horizontal movement) x rotationSpeed
    // degrees.
    static void TurnWithFinger(engine::GameObject* shown, float rotationSpeed);
};

}  // namespace game
