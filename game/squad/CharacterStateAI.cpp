/*
 * Resolves a hit on a boss-fight monster: damage comes off its hit points, is shown and broadcast,
 * and a lethal hit leads to the death animation, the kill count and a delayed release. A boss's
 * death also triggers the win when the enemy manager counts no active boss near it.
 */
#include "game/squad/CharacterStateAI.h"

#include "engine/core/Transform.h"

#include "engine/anim/Animator.h"
#include "game/combat/EnemyManager.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/core/TimerExtensions.h"
#include "game/flow/GameManager.h"
#include "game/squad/CharacterHpUI.h"

namespace game {

bool CharacterStateAI::Hit(int damage, int /*hideTime*/, bool /*isBossHit*/) {
    // A unit already dead reports true without repeating the steps below, so two bullets landing
    // together count one kill.
    if (isDie()) {
        return true;
    }
    if (isInvincible) {
        return false;
    }
    damage = CheckedDamage(damage);
    characterData.UpdateHp(-damage);
    if (hpUI) {
        hpUI->UpdateHp(&characterData, 0);
    }
    OnHit(damage);
    Messenger::Broadcast(GameDefine::Listener::BossHit, damage);
    if (!isDie()) {
        return false;
    }
    if (isBoss && anim) {
        anim->SetBool("BossDie", true);
    } else {
        SetAnimTrigger("Die");
    }
    OnMonsterDead();
    if (!isBoss) {
        TimerExtensions::AttachTimer(*this, kDeathHideDelay, [this] { ReleaseIfDead(); });
        return true;
    }
    GameManager& gm = GameManager::Instance();
    if (gm.GameState == GameState::gameOver) {
        return true;
    }
    if (EnemyManager::Instance().GetActiveBossNumNear(transform().position()) <= 0) {
        gm.GameWinHandle();
    }
    TimerExtensions::AttachTimer(*this, kBossReleaseDelay, [this] { ReleaseIfDead(); });
    return true;
}

}  // namespace game
