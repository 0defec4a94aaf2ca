#include "game/services/ServiceComponents.h"

#include "engine/io/ComponentRegistry.h"
#include "game/services/TaptapManager.h"

namespace game {

void RegisterServiceComponents(engine::ComponentRegistry& registry) {
    // The start screen binds its widgets by object name when it is created.
    registry.Register<TaptapManager>("TaptapManager")
        .Field("gameIdentifier", &TaptapManager::gameIdentifier)
        .Field("useTimeLimit", &TaptapManager::useTimeLimit)
        .Field("usePaymentLimit", &TaptapManager::usePaymentLimit)
        .Field("showSwitchAccount", &TaptapManager::showSwitchAccount)
        .Field("useTapLogin", &TaptapManager::useTapLogin);
}

}  // namespace game
