#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game {

class CharacterState;

// The contact rules the straight and the homing soldier shots share.
struct BulletHit {
    // The unit the contact is with, or null when the other object's tag is not targetTag or it
    // carries no unit.
    static CharacterState* TargetUnit(const engine::Collider& other, std::string_view targetTag);

    // A pooled hit effect on the other volume where it is closest to the bullet.
    static void ShowHitEffect(const engine::Collider& other, const engine::Transform& bullet);

    // Pushes the touched volume's object along +Z by knockbackNum steps, unless the unit is a
    // boss or invincible. A second push of the same unit while the last one still runs replays
    // that one instead of adding another.
    static void Knockback(const engine::Collider& other, CharacterState& unit, int knockbackNum,
                          engine::Tween& tweener, engine::Ref<CharacterState>& pushed);

    // Picks the next bounce target near the bullet: a registered enemy other than `hit` not yet
    // bounced to in this flight. True when the bullet flies on toward it.
    static bool Ricochet(const engine::Transform& bullet, const CharacterState& hit,
                         int& ricochetNum, engine::Ref<CharacterState>& ricochetTarget,
                         std::vector<engine::Ref<CharacterState>>& ricochetTargets);

    // A bounce target that can still be flown to: alive and active.
    static bool Reachable(const CharacterState& unit);

    // Turns the bullet toward the unit, keeping its own height.
    static void FaceFlat(engine::Transform& bullet, const CharacterState& unit);
};

}  // namespace game
