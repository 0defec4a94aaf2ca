#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the start screen for scenes.
void RegisterServiceComponents(engine::ComponentRegistry& registry);

}  // namespace game
