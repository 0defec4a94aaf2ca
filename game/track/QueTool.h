#pragma once

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace game {

// A spinning "?" pickup: the leader touching it raises a random skill, or is paid gold when every
// skill is at its top.
class QueTool final : public engine::Component {
public:
    static constexpr int kGoldWhenAllMax = 300;

    float angle = 180.f;

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
