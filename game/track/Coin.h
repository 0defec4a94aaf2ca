#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

// A spinning road coin that flies to the squad while the coin magnet is on. The coin's root is
// tagged "Money" (the squad's probe collects it and hides the root); its child "Magnet" is tagged
// "Coin" for the magnet's box query, which reaches this component with GetComponentInParent.
class Coin final : public engine::Component {
public:
    static constexpr float kFlySpeed = 25.f;

    float angle = 180.f;
    // What the coin flies to; none while idle.
    engine::Ref<engine::GameObject> player;
    glm::quat originRotate{1.f, 0.f, 0.f, 0.f};

    void Awake() override;
    void Update() override;

    // Starts flying to `target`; null stops the flight.
    void SetMove(engine::GameObject* target);

private:
    // The turn of one frame's spin, for the degrees it was worked out for (the same bits give
    // the same turn, so a steady frame rate works it out once).
    glm::quat SpinStep(float degrees);

    glm::quat spinStep_{1.f, 0.f, 0.f, 0.f};
    float spinDegrees_ = 0.f;
    bool spinKnown_ = false;
};

}  // namespace game
