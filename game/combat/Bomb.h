#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/SpawnInit.h"

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

namespace game {

// An area blast: plays its effect, hits every living unit on the "Enemy" layer inside a box of
// half extents detectionRange around it, and goes back to its pool shortly after.
class Bomb final : public engine::Component, public IBombInit {
public:
    static constexpr float kReleaseDelay = 1.5f;
    static constexpr int kHitHideTime = 2;
    static constexpr float kKillPower = 500.f;

    glm::vec3 detectionRange{0.f};
    float dmg = 0.f;
    engine::Ref<engine::ParticleSystem> ps;

    void Awake() override;

    void Init(float damage, float radius) override;
    void OnBomb();

private:
    std::vector<engine::Collider*> hits_;  // reused by every blast
};

}  // namespace game
