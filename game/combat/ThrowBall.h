#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/SpawnInit.h"

namespace engine {
class Collider;
class Prefab;
class Rigidbody;
}  // namespace engine

namespace game {

// A ball lobbed forward from behind the squad: a landing marker shows where it comes down, and
// on touching the road or a living enemy it hits every living enemy in its box and goes back to
// its pool.
class ThrowBall final : public engine::Component, public IThrowBallInit {
public:
    static constexpr float kDefaultSize = 2.f;
    static constexpr float kBoxPerSize = 1.6f;
    static constexpr float kLaunchForce = 500.f;
    static constexpr float kForwardShare = 0.8f;
    static constexpr float kMarkerDelay = 0.9f;
    static constexpr float kMarkerTime = 1.2f;
    static constexpr float kMarkerAhead = 16.7f;
    static constexpr float kEffectHeight = 0.3f;
    static constexpr float kEffectTime = 2.f;
    static constexpr float kKillPower = 650.f;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // A size of 0 becomes kDefaultSize.
    void Init(float damage, float size) override;

    float damage = 0.f;
    float size = 0.f;
    glm::vec3 damageBox{0.f};
    glm::vec3 launchPoint{0.f};
    // Height at which the landing marker shows (the road surface in our content).
    float markerHeight = 27.23f;
    // Shown where the ball lands.
    const engine::Prefab* effect = nullptr;
    engine::Ref<engine::Rigidbody> rb;

private:
    void ShowMarker();
    void Explode();

    bool exploded_ = false;
    std::vector<engine::Collider*> hits_;
};

}  // namespace game
