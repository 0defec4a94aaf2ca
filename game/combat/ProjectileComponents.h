#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Bullets, bombs and their look and contact relays.
void RegisterProjectileComponents(engine::ComponentRegistry& registry);

}  // namespace game
