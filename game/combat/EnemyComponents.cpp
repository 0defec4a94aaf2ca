#include "game/combat/EnemyComponents.h"

#include "engine/io/ComponentRegistry.h"

namespace game {

void RegisterEnemyComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace game
