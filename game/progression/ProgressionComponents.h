#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// The quest and achievement managers.
void RegisterProgressionComponents(engine::ComponentRegistry& registry);

}  // namespace game
