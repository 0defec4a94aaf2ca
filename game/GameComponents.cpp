#include "game/GameComponents.h"

#include "game/core/CoreComponents.h"
#include "game/flow/FlowComponents.h"
#include "game/ui/UiRegistration.h"

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
    RegisterCoreComponents(registry);
    RegisterFlowComponents(registry);
    RegisterUiComponents(registry);
}

}  // namespace game
