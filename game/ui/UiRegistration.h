#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the panel components that screen templates may name: SimplePanel, GamePanel and
// SetCanvasBounds.
void RegisterUiComponents(engine::ComponentRegistry& registry);

}  // namespace game
