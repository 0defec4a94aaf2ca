/*
 * Turns squad-wide commands into animator triggers and tweens. The commands visit the leader in
 * characterState and then followerStates_, checking each handle before use; some reach hidden
 * followers too, while the weapon effect and attack refresh touch only shown ones. The finales
 * move the objects in targetSub instead: ObsTimeSort draws the followers together, and
 * CombineForObsTime then hides them and gives the leader an attack speed scaled by the squad's
 * size. Both boss formations go through SortFollowers, which centres the squad before it spreads
 * the line.
 */
#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenCreators.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/shop/SkinManager.h"
#include "game/squad/CharacterState.h"
#include "game/squad/PlayerController.h"

// The squad's whole-body animation commands and its finale formations.
namespace game {

// A unit without an animator is passed over, so callers need to check only the unit's own handle.
void PlayerController::Trigger(const CharacterState& unit, std::string_view trigger) {
    if (engine::Animator* const animator = unit.anim.Get()) {
        animator->SetTrigger(trigger);
    }
}

// The trigger name is looked up on every call, so a changed skin attack applies from the next call
// on. An empty name sends nothing.
void PlayerController::TriggerAttack(const CharacterState& unit) {
    const std::string_view trigger =
        SkinManager::TriggerName(SkinManager::Instance().curSoldierAtkAnimInt);
    if (!trigger.empty()) {
        Trigger(unit, trigger);
    }
}

void PlayerController::TriggerAll(std::string_view trigger) const {
    if (characterState) {
        Trigger(*characterState, trigger);
    }
    for (const engine::Ref<CharacterState>& unit : followerStates_) {
        if (unit) {
            Trigger(*unit, trigger);
        }
    }
}

void PlayerController::StopRunAnim() {
    TriggerAll("Idle");
}

void PlayerController::StartRunAnim() {
    TriggerAll("Run");
}

// Both branches reach hidden followers as well, unlike RefreshAtkAnim. Stopping sends the same
// "Null" to everyone, while starting depends on the skin's attack.
void PlayerController::HandleAtkAnim(bool atk) {
    if (!atk) {
        TriggerAll("Null");
        return;
    }
    if (characterState) {
        TriggerAttack(*characterState);
    }
    for (const engine::Ref<CharacterState>& unit : followerStates_) {
        if (unit) {
            TriggerAttack(*unit);
        }
    }
}

// Works from the animInt passed in, not from the skin's current attack as TriggerAttack does. A
// hash with no trigger name leaves the whole squad untouched.
void PlayerController::RefreshAtkAnim(int animInt, bool isOnlyPlayer) {
    const std::string_view trigger = SkinManager::TriggerName(animInt);
    if (trigger.empty()) {
        return;
    }
    if (characterState) {
        Trigger(*characterState, trigger);
    }
    if (isOnlyPlayer) {
        return;
    }
    for (const engine::Ref<CharacterState>& unit : followerStates_) {
        if (unit && unit->gameObject().activeSelf()) {
            Trigger(*unit, trigger);
        }
    }
}

void PlayerController::WeaponChangeEff() {
    const auto play = [](const CharacterState& unit) {
        if (unit.wpEff) {
            unit.wpEff->Play();
        }
    };
    if (characterState) {
        play(*characterState);
    }
    for (const engine::Ref<CharacterState>& unit : followerStates_) {
        if (unit && unit->gameObject().activeSelf()) {
            play(*unit);
        }
    }
}

void PlayerController::GameWin() {
    const auto win = [](const CharacterState& unit) {
        if (unit.isDie()) {
            return;
        }
        // "Null" is what HandleAtkAnim sends to end an attack; it goes out before "Win" so that
        // the attack is called off first.
        Trigger(unit, "Null");
        Trigger(unit, "Win");
        if (engine::Animator* const animator = unit.anim.Get()) {
            animator->applyRootMotion = true;
        }
    };
    if (characterState) {
        win(*characterState);
    }
    for (const engine::Ref<CharacterState>& unit : followerStates_) {
        if (unit) {
            win(*unit);
        }
    }
}

// Undoes the flag that GameWin sets. Fallen units are included here, so one that died after the
// win is reset too.
void PlayerController::DisableRootMotion() {
    const auto still = [](const CharacterState& unit) {
        if (engine::Animator* const animator = unit.anim.Get()) {
            animator->applyRootMotion = false;
        }
    };
    if (characterState) {
        still(*characterState);
    }
    for (const engine::Ref<CharacterState>& unit : followerStates_) {
        if (unit) {
            still(*unit);
        }
    }
}

void PlayerController::DisableController() {
    controller = false;
}

void PlayerController::SetController(bool hasControl) {
    controller = hasControl;
}

// --- finale formations -----------------------------------------------------------------------

void PlayerController::ObsTimeSort() {
    // Local zero is the same spot for followers under one parent, so they converge there in 0.5 s
    // while running. Hidden followers are moved as well.
    TriggerAll("Run");
    for (const engine::Ref<engine::GameObject>& follower : targetSub) {
        if (follower) {
            engine::DoLocalMove(follower->transform(), glm::vec3(0.f), kObsSortTime);
        }
    }
}

void PlayerController::CombineForObsTime() {
    // The merged soldier is the leader: one that fell on the way comes back for the finale, or
    // nothing could shoot the rows or end the run.
    if (_playerDie || (characterState && characterState->isDie())) {
        ResurrectionPlayer();
    }
    for (const engine::Ref<engine::GameObject>& follower : targetSub) {
        if (follower) {
            follower->SetActive(false);
        }
    }
    // Read after the possible revival and before the size is overwritten, because the attack speed
    // below needs the full squad's count.
    const int members = _playerTeamHp;
    _playerTeamHp = 1;
    if (playerModel) {
        playerModel->SetActive(true);
        engine::DoScale(playerModel->transform(), kCombineScale, kObsSortTime);
    }
    // The count rises with the merged soldier, to stay above its head.
    if (engine::Transform* const label = soldierNumCanvas()) {
        // The label ends at 2.4 * 2 = 4.8 local units, in the same 0.5 s as the model's scaling.
        engine::DoLocalMoveY(*label, kLabelHeight * kCombineScale, kObsSortTime);
    }
    if (!characterState) {
        return;
    }
    if (characterState->addEff) {
        characterState->addEff->Play();
    }
    if (engine::Animator* const animator = characterState->anim.Get()) {
        const GameManager& gm = GameManager::Instance();
        // The merged soldier stands in for everyone it absorbed: 10 members give 10 * 3.5 = 35,
        // plus the two speeds held by the game manager.
        animator->SetFloat("AtkSpeed", static_cast<float>(members) * kCombineAtkSpeedPerMember +
                                           gm.playerAtkSpeed + gm.playerShootAtkSpeed);
    }
    // The finale's run has put the leader in "Run", which on the soldiers' one-layer animator
    // does not shoot: the merged soldier takes up its attack again, at the speed just set.
    TriggerAttack(*characterState);
}

void PlayerController::BossTimeSort() {
    SortFollowers(kBossCentreTime, kBossLineTime, GameData::BossTimePos);
}

void PlayerController::BossTimeEndSort() {
    SortFollowers(kBossEndCentreTime, kBossEndLineTime, GameData::Pos);
}

// Runs in two stages: the line starts to form only when the centring tween completes, so the whole
// move takes centreTime + lineTime, 1.2 s for BossTimeSort and 2.4 s for BossTimeEndSort. The
// callback keeps the address of slots, so the vector must outlive the first tween; a temporary
// would leave it dangling.
void PlayerController::SortFollowers(float centreTime, float lineTime,
                                     const std::vector<glm::vec3>& slots) {
    TriggerAll("Run");
    const std::vector<glm::vec3>* const line = &slots;
    engine::DoLocalMoveX(transform(), 0.f, centreTime).OnComplete([this, line, lineTime] {
        // Taken when the callback runs, so it uses the sizes of that moment. With 34 followers and
        // 20 slots, only followers 0 to 19 would move.
        const std::size_t count = std::min(targetSub.size(), line->size());
        for (std::size_t i = 0; i < count; ++i) {
            if (targetSub[i]) {
                engine::DoLocalMove(targetSub[i]->transform(), (*line)[i], lineTime);
            }
        }
    });
    // The group gets its own tween alongside the squad's, just as Steer sets its x separately.
    if (soldierGroup) {
        engine::DoLocalMoveX(*soldierGroup, 0.f, centreTime);
    }
}

}  // namespace game
