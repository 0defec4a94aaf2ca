#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// The road builder, road segments, the finale rows and the monster spawner.
void RegisterRoadComponents(engine::ComponentRegistry& registry);

}  // namespace game
