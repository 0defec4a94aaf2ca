#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// The skin manager.
void RegisterShopComponents(engine::ComponentRegistry& registry);

}  // namespace game
