#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// The fighting unit, its animation events and model swaps.
void RegisterUnitComponents(engine::ComponentRegistry& registry);

}  // namespace game
