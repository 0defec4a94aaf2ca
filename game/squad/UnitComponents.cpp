#include "game/squad/UnitComponents.h"

#include "engine/io/ComponentRegistry.h"

namespace game {

void RegisterUnitComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace game
