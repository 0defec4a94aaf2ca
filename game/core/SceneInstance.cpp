/*
 * Compares two components by address and, when they differ, switches off and destroys the whole
 * object holding the first.
 */
#include "game/core/SceneInstance.h"

#include "engine/core/GameObject.h"

namespace game {

bool DestroyIfDuplicate(engine::Component& self, const engine::Component& instance) {
    if (&self == &instance) {
        return false;
    }
    engine::GameObject& object = self.gameObject();
    object.SetActive(false);
    self.runtime().Destroy(&object);
    return true;
}

}  // namespace game
