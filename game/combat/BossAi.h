#pragma once

#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Coroutine.h"
#include "game/core/SoundDefine.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game {

class CharacterState;
class PlayerOnTrigger;

// The end boss: health set for the fight from the squad's strength, a walk to a point two units
// in front of the squad once boss time starts, then an area blow on a countdown.
class BossAi final : public engine::Component {
public:
    static constexpr float kWindUp = 0.9f;
    static constexpr float kArrived = 1.f;
    static constexpr float kStandOff = 2.f;
    static constexpr float kSoldierLimit = 15.5f;
    static constexpr float kTurnTime = 0.25f;
    static constexpr int kAttackSound = SoundDefine::Throw;
    static constexpr float kAttackVolume = 0.5f;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Idle, invincible and standing until "BossTimeEnd".
    void ResetState();
    // "BossTimeEnd": vulnerable, walks to its point in front of the squad.
    void CanMove();
    // "BossHpRefresh": health from the squad's strength, the level and the number of bosses.
    void RefreshHp();
    // "BossHit": the damage dealt to a boss-fight monster.
    void HitEvent(int damge);
    CharacterState* FindTarget() const;
    // With no target left: when no member of the squad stands, the run is lost.
    void EndFightOfAFallenSquad() const;
    void HandleAtk();
    engine::Coroutine AtkCheck();

    // Health for the fight before it is split between the bosses of the level; S is the squad's
    // strength (GameManager::DynamicAnalysis).
    static float FightHp(float S);

    bool isRange = false;
    float moveSpeed = 3.f;
    float atkSpeed = 1.f;
    float atkSpeedTime = 2.5f;
    float _atkSpeedTime = 0.f;
    engine::Ref<CharacterState> target;
    engine::Ref<CharacterState> _characterState;
    float wait = kWindUp;
    engine::Ref<engine::Transform> hitPoint;
    engine::Ref<engine::Transform> footPoint;
    engine::AnimatorStateInfo stateinfo;
    glm::vec3 checkV3{26.f, 26.f, 26.f};
    glm::vec3 targetFootNew{0.f};
    bool isCanMove = false;
    bool isAttack = false;

private:
    engine::Animator* Anim() const;
    void SetTrigger(const char* name) const;
    bool InState(const char* name) const;
    glm::vec3 FootPosition() const;
    void Subscribe();
    void Unsubscribe();

    bool subscribed_ = false;
    // The layer of the squad's probes, the only volumes a blow can strike.
    static constexpr const char* kSquadLayer = "Player";
    // Reused by every blow, sized in Awake for a crowd (a full squad of 35 and more), so that a
    // blow into a big squad does not grow them in the middle of a fight.
    static constexpr std::size_t kBlowReach = 128;
    std::vector<engine::Collider*> overlaps_;
    std::vector<engine::Ref<PlayerOnTrigger>> struckProbes_;
};

}  // namespace game
