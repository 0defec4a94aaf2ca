#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the panel components that screen templates may name: the simple screens, the main
// screen, the end-of-run screens with their meter needle, and SetCanvasBounds.
void RegisterUiComponents(engine::ComponentRegistry& registry);

}  // namespace game
