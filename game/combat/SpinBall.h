#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// Balls orbiting the squad, one more per skill level; each ball hits the enemies it touches.
// Sits on the squad controller's rig; the run never switches it on.
class SpinBall final : public engine::Component {
public:
    static constexpr float kDegreesPerSpeed = 200.f;
    static constexpr float kBehindTarget = 0.8f;

    void Start() override;
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // A skillLv below 1 is a logged error and does nothing.
    void Init(float damage, float speed, int skillLv);
    // Spreads skillLv balls evenly around the centre.
    void RefreshPos(int skillLv);

    engine::Ref<engine::Transform> target;
    float speed = 5.f;
    std::vector<engine::Ref<engine::GameObject>> Balls;
    float damage = 0.f;
    engine::Ref<engine::Transform> center;
    float radius = 2.35f;
    float circumference = 0.f;
    float angleInterval = 0.f;

    bool initialized() const { return _initialized; }

private:
    bool _initialized = false;
};

}  // namespace game
