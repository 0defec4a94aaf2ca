#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
}

namespace game {

class BossTimeBullet;
class Bullet;
class SpinBall;
class TraceBullet;

// Sits on the child of a bullet that holds the trigger volume and passes its contacts to the
// bullet component on the root object.
class BulletTrigger final : public engine::Component {
public:
    engine::Ref<Bullet> bullet;
    engine::Ref<TraceBullet> traceBullet;
    engine::Ref<BossTimeBullet> bossTimeBullet;
    engine::Ref<SpinBall> spinBall;
    bool IsTrace = false;
    bool IsSpinBall = false;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
