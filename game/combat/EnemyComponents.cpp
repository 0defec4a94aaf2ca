/*
 * Registers the enemy component classes under string names, together with the fields that can be
 * reached by name. The strings are separate from the C++ identifiers, so renaming a member does
 * not change its registered name.
 */
#include "game/combat/EnemyComponents.h"

#include "engine/io/ComponentRegistry.h"
#include "game/combat/AiAnimEvent.h"
#include "game/combat/BossAi.h"
#include "game/combat/BossAnimEvent.h"
#include "game/combat/BossTimeEnemyAi.h"
#include "game/combat/EnemyAi.h"
#include "game/combat/EnemyManager.h"

namespace game {

void RegisterEnemyComponents(engine::ComponentRegistry& registry) {
    registry.Register<EnemyManager>("EnemyManager");
    // Members the code sets while running, such as target, characterState and stateinfo, are not
    // listed.
    registry.Register<EnemyAi>("EnemyAi")
        .Field("isRange", &EnemyAi::isRange)
        .Field("moveSpeed", &EnemyAi::moveSpeed)
        .Field("isBoss", &EnemyAi::isBoss)
        .Field("puppetObj", &EnemyAi::puppetObj)
        .Field("originModel", &EnemyAi::originModel)
        .Field("atkSpeed", &EnemyAi::atkSpeed)
        .Field("atkSpeedTime", &EnemyAi::atkSpeedTime);
    // Inherit brings in the EnemyAi fields, so only the additional one is named.
    registry.Register<BossTimeEnemyAi>("BossTimeEnemyAi")
        .Inherit<EnemyAi>()
        .Field("IsUseNav", &BossTimeEnemyAi::IsUseNav);
    registry.Register<AiAnimEvent>("AiAnimEvent").Field("enemyAi", &AiAnimEvent::enemyAi);
    // BossAi lists its fields itself without Inherit, so a field newly registered for EnemyAi does
    // not appear here by itself.
    registry.Register<BossAi>("BossAi")
        .Field("isRange", &BossAi::isRange)
        .Field("moveSpeed", &BossAi::moveSpeed)
        .Field("atkSpeed", &BossAi::atkSpeed)
        .Field("atkSpeedTime", &BossAi::atkSpeedTime)
        .Field("hitPoint", &BossAi::hitPoint)
        .Field("footPoint", &BossAi::footPoint)
        .Field("checkV3", &BossAi::checkV3);
    registry.Register<BossAnimEvent>("BossAnimEvent");
}

}  // namespace game
