#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace game {

class CharacterState;

// An ordinary road enemy: a melee blocker that trades itself for one hit on the soldier it
// touches, or (isRange) a shooter that picks a squad member and fires on its attack animation.
class EnemyAi : public engine::Component {
public:
    static constexpr float kRangeLeaderLimit = 18.f;
    static constexpr float kRangeSoldierLimit = 15.f;
    static constexpr float kNearLeaderLimit = 6.f;
    static constexpr float kNearSoldierLimit = 3.5f;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // The ranged target: a soldier within 15, else the leader; null when the leader is beyond 18.
    CharacterState* RangeFindTarget() const;
    // The same search with the limits 6 and 3.5.
    CharacterState* FindTarget() const;
    // One enemy shot at the target from the own fire point.
    void OnFire();
    void ResetState();
    // Kill reaction of the ragdoll rig, which these figures do not have.
    void SetPuppetMasterState(engine::GameObject* killer, bool isdead, float power, bool isTitan);

    bool isRange = false;
    float moveSpeed = 1.f;
    bool isBoss = false;
    engine::Ref<CharacterState> target;
    engine::Ref<CharacterState> characterState;
    engine::Ref<engine::GameObject> puppetObj;
    engine::Ref<engine::GameObject> originModel;
    bool isHandlePuppet = false;
    engine::AnimatorStateInfo stateinfo;
    float atkSpeed = 1.f;
    float atkSpeedTime = 1.f;
    float _atkSpeedTime = 0.f;

protected:
    // Whether the own unit exists and is alive.
    bool Alive() const;
    // The melee trade: haptic, one hit on the touched squad member, own volume off, own death.
    void TradeHit(engine::Collider& other);

private:
    // The unit's animator, or null.
    engine::Animator* Anim() const;
    CharacterState* SearchTarget(float leaderLimit, float soldierLimit) const;
    void UpdateRanged();
};

}  // namespace game
