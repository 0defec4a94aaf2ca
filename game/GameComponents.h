#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers every game component that scenes and templates may name.
void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace game
