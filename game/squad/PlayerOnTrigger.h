#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
}

namespace game {

class CharacterState;

// The trigger probe on every squad member (tag "Player" on the leader, "Soldier" on followers):
// starts boss time and obs time on the road's volumes, stops the attack in "StopAnim" zones,
// takes weapon pickups and money; relays hits and kills to its member.
class PlayerOnTrigger final : public engine::Component {
public:
    static constexpr int kMoneyPickupGold = 10;

    // Binds the unit of the parent object when the field is not set.
    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // The member's Hit(damage, 2, false).
    void Hit(int damage);
    // The member's Kill(bossHit).
    void Kill(bool bossHit);
    // True when the member is dead (or missing).
    bool IsDie() const;

    engine::Ref<CharacterState> characterState;
};

}  // namespace game
