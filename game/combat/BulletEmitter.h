#pragma once

#include "engine/core/Component.h"

namespace engine {
class Prefab;
}

namespace game {

// Developer tool: on Space fires a fan of unpooled test bullets with physics velocities.
class BulletEmitter final : public engine::Component {
public:
    const engine::Prefab* bullet = nullptr;
    int numberOfBullets = 10;
    float angle = 30.f;
    float bulletSpeed = 10.f;

    void Update() override;

    void Fire();
};

}  // namespace game
