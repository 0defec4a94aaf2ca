#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class BossAi;

// Sits on the boss's animated model. The attack clip's event needs no action here: the blow is
// timed by BossAi::AtkCheck.
class BossAnimEvent final : public engine::Component {
public:
    void Start() override;

    engine::Ref<BossAi> _bossAi;
};

}  // namespace game
