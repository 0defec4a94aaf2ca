#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/track/HitBounce.h"

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

namespace game {

// The money wall at the end of an obstacle finale: the first bullet stops the road and, after a
// pause, pays the gold and wins the level. Later bullets only bounce it.
class MoneyEndTool final : public engine::Component {
public:
    static constexpr float kPayoutDelay = 3.5f;
    static constexpr int kPayoutPart = 150;

    engine::Ref<engine::ParticleSystem> ps;
    float hitScale = 1.2f;
    float hitDuration = 0.1f;
    HitBounce beAttackedTweener;
    glm::vec3 originalScale{1.f};
    bool m_isHit = false;

    void OnEnable() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void OnHit();

private:
    void Payout();
};

}  // namespace game
