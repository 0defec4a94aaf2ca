#pragma once

#include "engine/core/Component.h"
#include "engine/core/InplaceFunction.h"
#include "engine/tween/Timers.h"

namespace game {

struct TimerExtensions {
    // Runs onComplete once, `duration` seconds of game time (or of real time) from now, unless
    // `behaviour` has been destroyed by then.
    static engine::TimerManager::Id AttachTimer(engine::Component& behaviour, float duration,
                                                engine::Action onComplete,
                                                bool useRealTime = false);
};

}  // namespace game
