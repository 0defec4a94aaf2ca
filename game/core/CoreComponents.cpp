/*
 * Ties the component names used in data to their C++ types, and exposes the ignore and root
 * fields.
 */
#include "game/core/CoreComponents.h"

#include "engine/io/ComponentRegistry.h"
#include "game/core/LayerCollisions.h"
#include "game/core/PoolManager.h"
#include "game/core/SoundObject.h"
#include "game/core/SoundSystem.h"

namespace game {

void RegisterCoreComponents(engine::ComponentRegistry& registry) {
    // The strings are the lookup keys, so they must stay as they are even if a class or member is
    // renamed.
    registry.Register<LayerCollisions>("LayerCollisions").Field("ignore", &LayerCollisions::ignore);
    registry.Register<PoolManager>("PoolManager").Field("root", &PoolManager::root);
    registry.Register<Framework::SoundSystem>("SoundSystem");
    registry.Register<Framework::SoundObject>("SoundObject");
}

}  // namespace game
