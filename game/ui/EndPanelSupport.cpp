/*
 * Reads the active scene's name from the running engine on each call.
 */
#include "game/ui/EndPanelSupport.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace game {

std::string ActiveSceneName() {
    return engine::Runtime::Current().activeScene().name();
}

}  // namespace game
