#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "game/core/SoundDefine.h"

namespace engine {
class Collider;
}

namespace game {

class DoorCtrl;

// A hit zone on a generated gate's obstacle body: bullets wear the obstacle down (the spin ball
// passes through), squad members die on it.
class OnTriggerCom final : public engine::Component {
public:
    static constexpr int kHitSound = SoundDefine::ObsHit;

    // Finds the gate two levels up.
    void Awake() override;
    // Builds the reusable hit bounce.
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Bounces, plays the hit sound and passes the damage to the gate's obstacle.
    void Hit(int damage);
    // Only the bounce.
    void HitAnim();

    float hitScale = 1.2f;
    float hitDuration = 0.1f;
    engine::Ref<DoorCtrl> doorCtrl;
    engine::Sequence beAttackedTweener;
    glm::vec3 originalScale{1.f};
};

}  // namespace game
