#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/LayerMask.h"
#include "game/core/SpawnInit.h"

namespace engine {
class Animator;
class Collider;
class ParticleSystem;
}  // namespace engine

namespace game {

// The titan the titan skill launches from behind the squad: it charges along its forward axis
// while the run is in gameRunning, hits every enemy in its box each physics step, breaks on an
// obstacle or a boss and goes back to its pool after running dis (or at once when the run leaves
// gameRunning).
class DashTitan final : public engine::Component, public IDashTitanInit {
public:
    static constexpr float kDefaultSize = 2.f;
    static constexpr float kRangePerSize = 1.45f;
    static constexpr int kHideTime = 2;
    static constexpr float kKillPower = 650.f;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    // A size of 0 becomes kDefaultSize.
    void Init(float damage, float size, float speed, float dur) override;

    // The layers its box looks at: enemies ("Enemy") and the track's obstacles ("Track"). Content
    // tagged "Enemy" or "Obstacle" must sit on one of them to be hit.
    static engine::LayerMask HitLayers();

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::ParticleSystem> ps1;
    engine::Ref<engine::ParticleSystem> ps2;
    engine::Ref<engine::ParticleSystem> ps3;
    float disTotal = 0.f;
    float dis = 30.f;  // how far it runs
    float damage = 0.f;
    float size = 0.f;
    float speed = 0.f;
    float dur = 0.f;
    glm::vec3 detectionRange{0.f};
    glm::vec3 origin{1.f};

private:
    void Release();

    std::vector<engine::Collider*> hits_;
};

}  // namespace game
