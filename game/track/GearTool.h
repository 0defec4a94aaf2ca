#pragma once

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace game {

// A saw that slides between two world X bounds and/or spins; squad members touching it die.
class GearTool : public engine::Component {
public:
    bool isMove = false;
    bool isRo = true;
    float speed = 2.f;
    float leftBound = -5.f;
    float rightBound = 5.f;
    // 1 or -1, along the saw's own X axis.
    int direction = 1;
    float angle = 180.f;

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
