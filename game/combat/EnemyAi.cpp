/*
 * Runs a road enemy's shooting and its contact with the squad. For units with isRange set, Update
 * keeps a target, turns toward it and triggers the attack animation, and OnFire shoots at the
 * target kept there. OnTriggerEnter serves both kinds: the enemy deals one hit and dies. Both
 * paths work through the CharacterState found in Awake and do nothing without it. ResetState
 * prepares the object for another use.
 */
#include "game/combat/EnemyAi.h"

#include <spdlog/spdlog.h>
#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/platform/Haptics.h"
#include "game/combat/EnemyTargets.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/core/SimpleFactory.h"
#include "game/flow/GameManager.h"
#include "game/progression/QuestType.h"
#include "game/squad/CharacterState.h"
#include "game/squad/PlayerController.h"
#include "game/squad/PlayerOnTrigger.h"

namespace game {

namespace {

constexpr float kShotSpeed = 2.f;
constexpr int kShotRange = 16;
constexpr int kShotDamage = 1;

}  // namespace

void EnemyAi::Awake() {
    characterState = gameObject().GetComponent<CharacterState>();
    if (!characterState) {
        spdlog::error("EnemyAi on \"{}\": no CharacterState on the object; it stays idle",
                      gameObject().name());
    }
}

void EnemyAi::Update() {
    if (!isRange || !Alive() || GameManager::Instance().GameState == GameState::gameOver) {
        return;
    }
    UpdateRanged();
}

void EnemyAi::UpdateRanged() {
    const CharacterState* const current = target.Get();
    // A new target is only stored in this frame; turning and attacking start with the next update.
    // If none is found, the search repeats each frame.
    if (!current || current->isDie()) {
        target = RangeFindTarget();
        return;
    }
    engine::Animator* const animator = Anim();
    if (animator) {
        stateinfo = animator->GetCurrentAnimatorStateInfo();
    }
    const glm::vec3 aim = current->transform().position();
    engine::Transform& self = transform();
    // A target at z 12 has passed an enemy at z 10, so the enemy drops it and goes back to
    // running.
    if (aim.z > self.position().z) {
        if (animator && !stateinfo.IsName("ManRun")) {
            animator->SetTrigger("ManRun");
        }
        target = nullptr;
        return;
    }
    // Using the enemy's own height keeps it upright, since only its heading changes.
    self.LookAt(glm::vec3(aim.x, self.position().y, aim.z));
    // Without the state check the trigger would be set again every frame while the attack already
    // plays.
    if (animator && !stateinfo.IsName("EnemyAtk")) {
        animator->SetTrigger("EnemyAtk");
    }
}

CharacterState* EnemyAi::RangeFindTarget() const {
    return SearchTarget(kRangeLeaderLimit, kRangeSoldierLimit);
}

CharacterState* EnemyAi::FindTarget() const {
    return SearchTarget(kNearLeaderLimit, kNearSoldierLimit);
}

// The leader's distance decides first, measured between foot points. With limits 18 and 15, a
// leader at 19 gives null even if a soldier stands at 10; a leader at 17 with all soldiers beyond
// 15 gives the leader.
CharacterState* EnemyAi::SearchTarget(float leaderLimit, float soldierLimit) const {
    const PlayerController* const squad = PlayerController::Instance();
    CharacterState* const leader = squad ? squad->characterState.Get() : nullptr;
    if (!leader || !characterState) {
        return nullptr;
    }
    const glm::vec3 foot = FootPosition(*characterState);
    if (glm::distance(foot, FootPosition(*leader)) > leaderLimit) {
        return nullptr;
    }
    CharacterState* const soldier =
        FirstSoldier(*squad, foot, [soldierLimit](float d) { return d <= soldierLimit; });
    return soldier ? soldier : leader;
}

void EnemyAi::OnFire() {
    const CharacterState* const aimed = target.Get();
    // The target may have been dropped or destroyed since the attack animation was triggered, so
    // it is checked again here.
    if (!Alive() || !aimed) {
        return;
    }
    const engine::Transform* const muzzle = characterState->firePoint.Get();
    if (!muzzle) {
        spdlog::error("EnemyAi on \"{}\": no fire point; the shot leaves from the enemy itself",
                      gameObject().name());
    }
    // The shot's direction below is measured from this same point, so it leads to the target with
    // or without a fire point.
    const glm::vec3 start = muzzle ? muzzle->position() : transform().position();
    SkillParamData shot;
    shot.hitTimes = 1;
    shot.count = 1;
    SimpleFactory::SpawnRedBullet(kShotSpeed, start, aimed->transform().position() - start,
                                  kShotRange, kShotDamage, "Soldier", shot, 0.f);
}

void EnemyAi::ResetState() {
    target = nullptr;
    isHandlePuppet = false;
    // The animator speed goes back to normal in case it was changed during the previous use.
    if (engine::Animator* const animator = Anim()) {
        animator->speed = 1.f;
    }
    // A pooled enemy that traded itself last time switched its volume off.
    if (auto* const volume = gameObject().GetComponent<engine::CapsuleCollider>()) {
        volume->SetEnabled(true);
    }
}

void EnemyAi::SetPuppetMasterState(engine::GameObject* /*killer*/, bool /*isdead*/, float /*power*/,
                                   bool /*isTitan*/) {}

void EnemyAi::OnTriggerEnter(engine::Collider& other) {
    // The Alive check keeps an enemy that has already died from dealing another hit on a later
    // contact.
    if (!Alive() || !IsSquadMember(other)) {
        return;
    }
    TradeHit(other);
    // A trade counts as one kill for quests. TradeHit itself does not broadcast, so another caller
    // of it has to report the kill.
    Messenger::Broadcast(GameDefine::Listener::Quest, QuestType::KillEnemy, 1);
}

engine::Animator* EnemyAi::Anim() const {
    return characterState ? characterState->anim.Get() : nullptr;
}

bool EnemyAi::Alive() const {
    return characterState && !characterState->isDie();
}

// Callers must check Alive first, because characterState is used here without a null test.
void EnemyAi::TradeHit(engine::Collider& other) {
    GameManager::Instance().MoblieShake(engine::HapticType::kSuccess);
    if (PlayerOnTrigger* const probe = other.gameObject().GetComponent<PlayerOnTrigger>()) {
        probe->Hit(characterState->characterData.damage);
    } else {
        spdlog::error("EnemyAi: squad volume \"{}\" has no PlayerOnTrigger; no hit dealt",
                      other.gameObject().name());
    }
    // With the volume off, the dying enemy causes no more contacts; ResetState turns it back on.
    if (auto* const volume = gameObject().GetComponent<engine::CapsuleCollider>()) {
        volume->SetEnabled(false);
    }
    // The enemy dies even when the touched object had no PlayerOnTrigger and no hit was dealt.
    characterState->Kill(false);
}

}  // namespace game
