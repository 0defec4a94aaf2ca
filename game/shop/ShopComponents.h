#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// The skin manager and the fragment reward tile.
void RegisterShopComponents(engine::ComponentRegistry& registry);

}  // namespace game
