/*
 * Looks up the BossAi above the animated model once at start and logs an error when there is none.
 */
#include "game/combat/BossAnimEvent.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "game/combat/BossAi.h"

namespace game {

void BossAnimEvent::Start() {
    _bossAi = gameObject().GetComponentInParent<BossAi>();
    if (!_bossAi) {
        spdlog::error("BossAnimEvent on \"{}\": no BossAi above the model", gameObject().name());
    }
}

}  // namespace game
