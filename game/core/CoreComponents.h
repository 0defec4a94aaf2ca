#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the core components that scenes and templates may name: PoolManager (root),
// SoundSystem and SoundObject (which plays through the AudioSource of its object).
void RegisterCoreComponents(engine::ComponentRegistry& registry);

}  // namespace game
