/*
 * Starts a one-shot timer through the component's own runtime, after replacing a duration the
 * timer could not use.
 */
#include "game/core/TimerExtensions.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace game {

engine::TimerManager::Id TimerExtensions::AttachTimer(engine::Component& behaviour, float duration,
                                                      engine::Action onComplete, bool useRealTime) {
    // The negated test also catches NaN, for which duration >= 0 is false: -2 and NaN both become
    // 0.
    if (!(duration >= 0.f)) {
        spdlog::error("timer on '{}' has an invalid duration {}; it fires on the next frame",
                      behaviour.gameObject().name(), duration);
        duration = 0.f;
    }
    return behaviour.runtime().timers().Attach(behaviour, duration, std::move(onComplete),
                                               useRealTime);
}

}  // namespace game
