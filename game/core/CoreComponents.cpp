#include "game/core/CoreComponents.h"

#include "engine/io/ComponentRegistry.h"
#include "game/core/PoolManager.h"

namespace game {

void RegisterCoreComponents(engine::ComponentRegistry& registry) {
    registry.Register<PoolManager>("PoolManager").Field("root", &PoolManager::root);
}

}  // namespace game
