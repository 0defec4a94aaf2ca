/*
 * Polls the save health on every Update and touches the notice only when its active state has to
 * change.
 */
#include "game/ui/SaveFailureNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/SaveHealth.h"

namespace game {

void SaveFailureNotice::Update() {
    if (!notice) {
        return;
    }
    const bool failing = runtime().saveHealth().Failing();
    if (notice->activeSelf() != failing) {
        notice->SetActive(failing);
    }
}

}  // namespace game
