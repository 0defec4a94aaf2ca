/*
 * Drives a boss through its fight: it stays idle and invincible until the BossTimeEnd message
 * calls CanMove, then walks to a fixed spot before the squad and strikes from there. Update does
 * one thing per frame, in order: find a living target, walk, or attack through HandleAtk, which
 * starts the delayed blow in AtkCheck. Health comes separately, from RefreshHp on its own message.
 * Animator and health are reached through _characterState, and without it the boss does nothing.
 */
#include "game/combat/BossAi.h"

#include <algorithm>

#include <spdlog/spdlog.h>
#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/tween/TweenCreators.h"
#include "game/combat/EnemyTargets.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/core/SoundSystem.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/squad/CharacterHpUI.h"
#include "game/squad/CharacterState.h"
#include "game/squad/PlayerController.h"
#include "game/squad/PlayerOnTrigger.h"

namespace game {

void BossAi::Awake() {
    isCanMove = false;
    isAttack = false;
    wait = kWindUp;
    overlaps_.reserve(kBlowReach);
    struckProbes_.reserve(kBlowReach);
    // A voice for every boss's blow, so that bosses striking together find theirs ready.
    std::vector<BossAi*> bosses;
    runtime().FindObjectsOfType(bosses, true);
    Framework::SoundSystem::Instance().Preload(kAttackSound, bosses.size());
    _characterState = gameObject().GetComponent<CharacterState>();
    if (!_characterState) {
        spdlog::error("BossAi on \"{}\": no CharacterState on the object; the boss stays idle",
                      gameObject().name());
    }
}

// Runs at each enabling, so a boss switched on again starts idle, without a target and invincible
// until the next CanMove.
void BossAi::OnEnable() {
    ResetState();
}

void BossAi::Start() {
    Subscribe();
    SetTrigger("Idle");
}

void BossAi::OnDestroy() {
    Unsubscribe();
}

// The flag makes repeated calls harmless: each handler is registered once, and Unsubscribe removes
// only what was added.
void BossAi::Subscribe() {
    if (subscribed_) {
        return;
    }
    subscribed_ = true;
    Messenger::AddListener(GameDefine::Listener::BossTimeEnd, this, &BossAi::CanMove);
    Messenger::AddListener(GameDefine::Listener::BossHpRefresh, this, &BossAi::RefreshHp);
    Messenger::AddListener<int>(GameDefine::Listener::BossHit, this, &BossAi::HitEvent);
}

void BossAi::Unsubscribe() {
    if (!subscribed_) {
        return;
    }
    subscribed_ = false;
    Messenger::RemoveListener(GameDefine::Listener::BossTimeEnd, this, &BossAi::CanMove);
    Messenger::RemoveListener(GameDefine::Listener::BossHpRefresh, this, &BossAi::RefreshHp);
    Messenger::RemoveListener<int>(GameDefine::Listener::BossHit, this, &BossAi::HitEvent);
}

void BossAi::ResetState() {
    target = nullptr;
    isCanMove = false;
    isAttack = false;
    if (auto* const volume = gameObject().GetComponent<engine::CapsuleCollider>()) {
        volume->SetEnabled(true);
    }
    SetTrigger("Idle");
    if (CharacterState* const unit = _characterState.Get()) {
        unit->isInvincible = true;
    }
}

// Ends the invincibility and fixes the destination once: the boss keeps its own x and height and
// moves only along z, to kStandOff from where the squad is now. Later squad movement does not
// change it. Without a squad the destination is its own foot, so there is no distance to walk.
void BossAi::CanMove() {
    CharacterState* const unit = _characterState.Get();
    if (!unit) {
        return;
    }
    unit->isInvincible = false;
    isCanMove = true;
    const glm::vec3 foot = FootPosition();
    const PlayerController* const squad = PlayerController::Instance();
    if (!squad) {
        spdlog::error("BossAi: boss time started without a squad; the boss stands where it is");
    }
    targetFootNew =
        glm::vec3(foot.x, foot.y, squad ? squad->transform().position().z + kStandOff : foot.z);
}

// Scales the squad strength S by mode, level and T. With S = 100 and T = 1, level 2 gives 300 and
// level 10 gives 650, or 550 when AdNumAdd is not 0. In infinity mode with 2 sections the results
// are 430 and 370.
float BossAi::FightHp(float S) {
    const float T = GameData::TestBossHpVal;
    const int L = GameData::Level;
    const bool ads = GameData::AdNumAdd != 0;
    if (GameManager::Instance().isInfinity) {
        const auto sections = static_cast<float>(GameData::InfinitySectionAddNum);
        return ads ? S * 3.5f * T + S * sections * 0.1f : S * 4.f * T + S * sections * 0.15f;
    }
    switch (L) {
        case 1:
            return 2.f * S * T;
        case 2:
            return 3.f * S * T;
        case 3:
            return 4.9f * S * T;
        default:
            break;
    }
    // Reached by levels 4 to 7, and by values below 1.
    if (L < 8) {
        return 5.f * S * T;
    }
    return ads ? 5.5f * S * T : 6.5f * S * T * static_cast<float>(L) * 0.1f;
}

// A strength of 0 or less leaves the present health untouched. Otherwise the total is shared among
// the bosses, so 650 for two gives each 325, and the fraction is dropped.
void BossAi::RefreshHp() {
    CharacterState* const unit = _characterState.Get();
    const int strength = GameManager::Instance().DynamicAnalysis();
    if (!unit || strength <= 0) {
        return;
    }
    float hp = FightHp(static_cast<float>(strength));
    if (GameData::BossNum >= 2) {
        hp /= static_cast<float>(GameData::BossNum);
    }
    unit->characterData.ChangeHp(std::max(static_cast<int>(hp), 0));
    if (CharacterHpUI* const bar = unit->hpUI.Get()) {
        // Redraws the bar from the new health at once, with a change of 0.
        bar->UpdateHp(&unit->characterData, 0);
    }
}

// The message goes to each subscribed boss, so with several bosses each one takes the full damage.
void BossAi::HitEvent(int damge) {
    if (CharacterState* const unit = _characterState.Get()) {
        unit->Hit(damge, 2, false);
    }
}

void BossAi::Update() {
    const CharacterState* const unit = _characterState.Get();
    if (!isCanMove || !unit || unit->characterData.CurHp() <= 0 ||
        GameManager::Instance().GameState != GameState::gameBossTime) {
        return;
    }
    const CharacterState* const aimed = target.Get();
    if (!aimed || aimed->characterData.CurHp() <= 0) {
        target = FindTarget();
        if (!target) {
            EndFightOfAFallenSquad();
        }
        // A frame that had to look for a target ends here; walking or striking begins on the next
        // one.
        return;
    }
    const glm::vec3 foot = FootPosition();
    if (glm::distance(foot, targetFootNew) >= kArrived) {
        // The trigger is set only when the state differs, so the run is not requested anew while
        // it plays, and an attack clip under way is left to finish.
        if (!InState("ManRun") && !InState("Attack")) {
            SetTrigger("ManRun");
        }
        // In the boss's own axes: it stands turned round toward the squad.
        engine::Transform& self = transform();
        const glm::vec3 step =
            glm::normalize(foot - targetFootNew) * (moveSpeed * engine::Time::deltaTime());
        self.Translate(self.TransformDirection(step));
        return;
    }
    if (!InState("Idle") && !InState("Attack")) {
        SetTrigger("Idle");
    }
    HandleAtk();
}

// Called when FindTarget finds nobody. It acts only if the team count is still above zero and the
// leader is down, and then takes the whole count away in one update.
void BossAi::EndFightOfAFallenSquad() const {
    PlayerController* const squad = PlayerController::Instance();
    if (!squad || squad->playerTeamHp() <= 0) {
        return;
    }
    const CharacterState* const leader = squad->characterState.Get();
    if (leader && leader->characterData.CurHp() > 0) {
        return;
    }
    // Nobody is left standing although the squad's count says otherwise: the fight is lost, or
    // it would never end.
    spdlog::warn("BossAi: the squad counts {} but no member stands; the run is lost",
                 squad->playerTeamHp());
    squad->PlayerHpUpdate(-squad->playerTeamHp(), true, false);
}

// Prefers the living leader, then a soldier nearer than kSoldierLimit, then a soldier at any
// distance. A null result therefore means that neither the leader nor a soldier qualifies.
CharacterState* BossAi::FindTarget() const {
    const PlayerController* const squad = PlayerController::Instance();
    if (!squad) {
        return nullptr;
    }
    CharacterState* const leader = squad->characterState.Get();
    if (leader && leader->characterData.CurHp() > 0) {
        return leader;
    }
    if (CharacterState* const near =
            FirstSoldier(*squad, FootPosition(), [](float d) { return d < kSoldierLimit; })) {
        return near;
    }
    // Soldiers left standing out of reach still draw the boss: without a target it would stand
    // still while they chip at its health for minutes.
    return FirstSoldier(*squad, FootPosition(), [](float) { return true; });
}

// The countdown falls by atkSpeed per second, so the pause between blows is atkSpeedTime /
// atkSpeed: 2 at a speed of 0.5 means 4 s.
void BossAi::HandleAtk() {
    if (_atkSpeedTime > 0.f) {
        _atkSpeedTime -= atkSpeed * engine::Time::deltaTime();
    }
    if (_atkSpeedTime > 0.f) {
        return;
    }
    // Reloaded before the checks below, so an attempt that they stop also costs a full pause.
    _atkSpeedTime = atkSpeedTime;
    if (const engine::Animator* const animator = Anim()) {
        stateinfo = animator->GetCurrentAnimatorStateInfo();
    }
    const CharacterState* const unit = _characterState.Get();
    if (stateinfo.IsName("Die") || !unit || unit->characterData.CurHp() <= 0) {
        return;
    }
    if (const CharacterState* const aimed = target.Get()) {
        // Uses the boss's own height for the aim, so it turns without tilting up or down.
        const glm::vec3 at = aimed->transform().position();
        engine::DoLookAt(transform(), glm::vec3(at.x, transform().position().y, at.z), kTurnTime);
    }
    SetTrigger("Attack");
    engine::StartCoroutine(*this, AtkCheck());
}

// Waits out the wind-up before looking for victims, so the blow strikes whoever stands in the box
// at that moment, not necessarily the target it was aimed at. The sound plays even if nobody is
// hit.
engine::Coroutine BossAi::AtkCheck() {
    isAttack = true;
    co_await engine::WaitForSeconds{wait};
    isAttack = false;
    Framework::SoundSystem::Instance().Play(kAttackSound, kAttackVolume, false);
    engine::PhysicsSystem* const physics = engine::PhysicsSystem::Current();
    if (!physics) {
        co_return;
    }
    // Without a hitPoint the box is centred on the boss itself.
    const engine::Transform& box = hitPoint ? *hitPoint : transform();
    // Only the squad's layer: the box also holds every bullet in flight, which the blow ignores.
    physics->OverlapBox(box.position(), checkV3, box.rotation(),
                        engine::LayerMask::Of(engine::Layers::NameToLayer(kSquadLayer)), overlaps_);
    struckProbes_.clear();
    for (const engine::Collider* const volume : overlaps_) {
        if (!IsSquadMember(*volume)) {
            continue;
        }
        PlayerOnTrigger* const probe = volume->gameObject().GetComponent<PlayerOnTrigger>();
        // A member with two volumes on one object appears twice in overlaps_ but yields the same
        // probe; the search keeps it from being killed twice in one blow.
        if (probe &&
            std::find(struckProbes_.begin(), struckProbes_.end(), probe) == struckProbes_.end()) {
            struckProbes_.emplace_back(probe);
        }
    }
    // Kills may switch volumes off, so the blow lands after the query has been read.
    for (const engine::Ref<PlayerOnTrigger>& probe : struckProbes_) {
        // Looked up again because an earlier Kill in this loop may have removed a later probe.
        if (PlayerOnTrigger* const alive = probe.Get()) {
            alive->Kill(true);
        }
    }
}

// Null without a character state or animator, so callers test the result before use.
engine::Animator* BossAi::Anim() const {
    const CharacterState* const unit = _characterState.Get();
    return unit ? unit->anim.Get() : nullptr;
}

void BossAi::SetTrigger(const char* name) const {
    if (engine::Animator* const animator = Anim()) {
        animator->SetTrigger(name);
    }
}

bool BossAi::InState(const char* name) const {
    const engine::Animator* const animator = Anim();
    return animator && animator->GetCurrentAnimatorStateInfo().IsName(name);
}

// Takes the assigned foot point first, then the one worked out from the character state, then the
// object's own position. CanMove and Update both measure from here, so start and destination refer
// to the same point of the body.
glm::vec3 BossAi::FootPosition() const {
    if (const engine::Transform* const foot = footPoint.Get()) {
        return foot->position();
    }
    const CharacterState* const unit = _characterState.Get();
    return unit ? game::FootPosition(*unit) : transform().position();
}

}  // namespace game
