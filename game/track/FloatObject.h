#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

// A gentle up-and-down bob about the rest position for pickups.
class FloatObject final : public engine::Component {
public:
    float floatSpeed = 2.f;
    float floatHeight = 0.25f;
    glm::vec3 startPos{0.f};
    bool animEnable = false;

    void Start() override;
    void Update() override;

    // Starts bobbing about the current local position.
    void Init();
    void SetAnim(bool isEnable) { animEnable = isEnable; }
};

}  // namespace game
