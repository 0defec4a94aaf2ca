#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class EnemyAi;

// Sits on an enemy's animated model and passes the attack moment of its clip to the controller
// two levels above.
class AiAnimEvent final : public engine::Component {
public:
    void Awake() override;
    void OnAnimationEvent(std::string_view name) override;

    void OnAttack();

    engine::Ref<EnemyAi> enemyAi;
};

}  // namespace game
