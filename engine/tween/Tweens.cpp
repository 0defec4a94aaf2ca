/*
 * Keeps one shared pointer to the registered tween manager, which it does not own.
 */
#include "engine/tween/Tweens.h"

#include <utility>

#include <spdlog/spdlog.h>

namespace engine {

namespace {

TweenManager* gCurrent = nullptr;

}  // namespace

TweenManager* CurrentTweens() {
    return gCurrent;
}

TweenManager& Tweens() {
    if (gCurrent) {
        return *gCurrent;
    }
    spdlog::error("no tween manager is registered");
    // Built on the first call without a manager, then reused by later ones.
    static TweenManager idle;
    return idle;
}

TweenManager* SetCurrentTweens(TweenManager* manager) {
    return std::exchange(gCurrent, manager);
}

}  // namespace engine
