#include "game/squad/SquadComponents.h"

#include "engine/io/ComponentRegistry.h"

namespace game {

void RegisterSquadComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace game
