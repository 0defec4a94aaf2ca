/*
 * Holds the contact and bounce steps that bullets share. TargetUnit filters a contact first;
 * Knockback and Ricochet then act on the unit it returned, while Reachable and FaceFlat serve the
 * flight between bounces. The push tween, the bounce count and the target list belong to the
 * caller and are changed through references, so each bullet must pass its own.
 */
#include "game/combat/BulletHit.h"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenCreators.h"
#include "game/combat/Bullet.h"
#include "game/combat/EnemyManager.h"
#include "game/core/PoolManager.h"
#include "game/core/TimerExtensions.h"
#include "game/flow/GameManager.h"
#include "game/squad/CharacterState.h"

namespace game {

CharacterState* BulletHit::TargetUnit(const engine::Collider& other, std::string_view targetTag) {
    const engine::GameObject& object = other.gameObject();
    // Null stands for both a wrong tag and a tagged object without a CharacterState, so callers
    // need one test.
    if (!object.CompareTag(targetTag)) {
        return nullptr;
    }
    return object.GetComponent<CharacterState>();
}

void BulletHit::ShowHitEffect(const engine::Collider& other, const engine::Transform& bullet) {
    // Without a warmed effect (no scene load yet) a hit simply shows nothing.
    const engine::Prefab* const effect = EnemyManager::Instance().enemyHitEff;
    if (!effect) {
        return;
    }
    const engine::Aabb bounds = other.bounds();
    // Clamping gives the point of the box nearest the bullet: with x bounds 1 to 3, a bullet at 0
    // gives 1. A bullet inside the box gives its own position.
    const glm::vec3 closest = glm::clamp(bullet.position(), bounds.min, bounds.max);
    engine::GameObject* const copy =
        PoolManager::SpawnObject(effect, closest, glm::quat(1.f, 0.f, 0.f, 0.f));
    if (!copy) {
        return;
    }
    copy->transform().SetLocalScale(glm::vec3(Bullet::kHitEffectScale));
    copy->transform().LookAt(-bullet.forward());
    const engine::Ref<engine::GameObject> handle(copy);
    // The timer hangs on the GameManager because the bullet may be back in its pool before the
    // effect's time is up.
    TimerExtensions::AttachTimer(GameManager::Instance(), Bullet::kHitEffectLife,
                                 [handle] { PoolManager::ReleaseObject(handle); });
}

void BulletHit::Knockback(const engine::Collider& other, CharacterState& unit, int knockbackNum,
                          engine::Tween& tweener, engine::Ref<CharacterState>& pushed) {
    if (knockbackNum <= 0 || unit.isBoss || unit.isInvincible) {
        return;
    }
    // A repeated hit on the same unit restarts the running push instead of starting another from a
    // point partway along.
    if (pushed == &unit && tweener.IsActive()) {
        tweener.Restart();
        return;
    }
    engine::Transform& moved = other.transform();
    // A knockbackNum of 3 moves the unit 0.6 along +Z.
    const glm::vec3 to =
        moved.position() +
        glm::vec3(0.f, 0.f, Bullet::kKnockbackPerLevel * static_cast<float>(knockbackNum));
    tweener = engine::DoMove(moved, to, Bullet::kKnockbackTime);
    // Remembered so that the next call can tell a repeated hit from a new unit.
    pushed = &unit;
}

// Returns true only when a new target was set; on false the caller's count, target and list are
// unchanged.
bool BulletHit::Ricochet(const engine::Transform& bullet, const CharacterState& hit,
                         int& ricochetNum, engine::Ref<CharacterState>& ricochetTarget,
                         std::vector<engine::Ref<CharacterState>>& ricochetTargets) {
    if (ricochetNum <= 0 || hit.isBoss) {
        return false;
    }
    CharacterState* const next =
        EnemyManager::Instance().GetTheNearestEnemy(bullet, Bullet::kRicochetRange, &hit);
    if (!next) {
        return false;
    }
    // Only the nearest enemy is considered, so if it was already a bounce target the chain ends
    // rather than trying one farther away.
    const bool chosenBefore =
        std::any_of(ricochetTargets.begin(), ricochetTargets.end(),
                    [next](const engine::Ref<CharacterState>& t) { return t == next; });
    if (chosenBefore) {
        return false;
    }
    // The list takes bounce targets, not the unit just struck; that one is kept out of the search
    // by passing it as hit.
    ricochetTargets.emplace_back(next);
    ricochetTarget = next;
    --ricochetNum;
    return true;
}

bool BulletHit::Reachable(const CharacterState& unit) {
    // Health alone is not enough, since a unit can be switched off while its health is still above
    // zero.
    return unit.characterData.CurHp() > 0 && unit.gameObject().activeInHierarchy();
}

void BulletHit::FaceFlat(engine::Transform& bullet, const CharacterState& unit) {
    const glm::vec3 at = unit.transform().position();
    // Using the bullet's own height keeps the flight level, whatever the height of the unit's
    // origin.
    bullet.LookAt(glm::vec3(at.x, bullet.position().y, at.z));
}

}  // namespace game
