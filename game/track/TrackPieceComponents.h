#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Gates, obstacle walls, saws, coins and pickups.
void RegisterTrackPieceComponents(engine::ComponentRegistry& registry);

}  // namespace game
