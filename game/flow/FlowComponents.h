#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the run controller, the boot component and the scene holder for scenes.
void RegisterFlowComponents(engine::ComponentRegistry& registry);

}  // namespace game
