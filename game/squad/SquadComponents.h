#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// The squad controller, its trigger probes, the camera follow and the health bars.
void RegisterSquadComponents(engine::ComponentRegistry& registry);

}  // namespace game
