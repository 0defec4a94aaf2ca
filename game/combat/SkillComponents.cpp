#include "game/combat/SkillComponents.h"

#include "engine/io/ComponentRegistry.h"

namespace game {

void RegisterSkillComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace game
