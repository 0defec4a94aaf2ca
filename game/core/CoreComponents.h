#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the core components that scenes and templates may name: PoolManager (root).
void RegisterCoreComponents(engine::ComponentRegistry& registry);

}  // namespace game
