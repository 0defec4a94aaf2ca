#pragma once

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/squad/CharacterState.h"
#include "game/squad/PlayerController.h"

namespace engine {
class Collider;
}

namespace game {

// Target searches and contact tests the enemy behaviours and the boss share.

// Where distances to a unit are measured: its foot point, or the unit itself without one.
inline glm::vec3 FootPosition(const CharacterState& unit) {
    const engine::Transform* const foot = unit.footPoint.Get();
    return foot ? foot->position() : unit.transform().position();
}

// The first shown, living follower of the squad whose foot point's distance from `from` passes
// `inRange`, or null.
template <class InRange>
CharacterState* FirstSoldier(const PlayerController& squad, const glm::vec3& from,
                             InRange&& inRange) {
    for (const engine::Ref<engine::GameObject>& member : squad.targetSub) {
        const engine::GameObject* const object = member.Get();
        if (!object || !object->activeInHierarchy()) {
            continue;
        }
        CharacterState* const soldier = object->GetComponent<CharacterState>();
        if (soldier && !soldier->isDie() && inRange(glm::distance(FootPosition(*soldier), from))) {
            return soldier;
        }
    }
    return nullptr;
}

// Whether the volume belongs to the squad (the leader's or a follower's probe).
bool IsSquadMember(const engine::Collider& other);

}  // namespace game
