/*
 * Claims the shared reference while it is empty, otherwise hands the newcomer to
 * DestroyIfDuplicate.
 */
#include "game/flow/GameSceneManager.h"

#include "game/core/SceneInstance.h"

namespace game {

void GameSceneManager::Awake() {
    if (!instance_) {
        instance_ = this;
        return;
    }
    DestroyIfDuplicate(*this, *instance_);
}

}  // namespace game
