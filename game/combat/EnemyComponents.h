#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// The enemy registry, enemy behaviours and the boss.
void RegisterEnemyComponents(engine::ComponentRegistry& registry);

}  // namespace game
