#include "game/combat/ProjectileComponents.h"

#include "engine/io/ComponentRegistry.h"

namespace game {

void RegisterProjectileComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace game
