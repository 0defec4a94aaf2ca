#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// The skill manager and the skill objects (titan, balls).
void RegisterSkillComponents(engine::ComponentRegistry& registry);

}  // namespace game
