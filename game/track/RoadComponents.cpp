#include "game/track/RoadComponents.h"

#include "engine/io/ComponentRegistry.h"

namespace game {

void RegisterRoadComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace game
