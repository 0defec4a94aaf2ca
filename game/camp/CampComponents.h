#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// The camp, its workers and the camp and offline screens.
void RegisterCampComponents(engine::ComponentRegistry& registry);

}  // namespace game
