/*
 * Turns the "OnAttack" animation event into EnemyAi::OnFire, for ranged enemies only.
 */
#include "game/combat/AiAnimEvent.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "game/combat/EnemyAi.h"

namespace game {

void AiAnimEvent::Awake() {
    // A controller assigned beforehand is kept; the search upward through the parents is only the
    // fallback.
    if (!enemyAi) {
        enemyAi = gameObject().GetComponentInParent<EnemyAi>();
    }
    if (!enemyAi) {
        spdlog::error("AiAnimEvent on \"{}\": no EnemyAi above the model; attacks fire nothing",
                      gameObject().name());
    }
}

void AiAnimEvent::OnAnimationEvent(std::string_view name) {
    if (name == "OnAttack") {
        OnAttack();
    }
}

void AiAnimEvent::OnAttack() {
    if (EnemyAi* const controller = enemyAi.Get(); controller && controller->isRange) {
        controller->OnFire();
    }
}

}  // namespace game
