/*
 * A volume counts as part of the squad when its object is tagged Player or Soldier.
 */
#include "game/combat/EnemyTargets.h"

#include "engine/physics/Collider.h"

namespace game {

bool IsSquadMember(const engine::Collider& other) {
    const engine::GameObject& object = other.gameObject();
    return object.CompareTag("Player") || object.CompareTag("Soldier");
}

}  // namespace game
