#pragma once

#include "engine/tween/TweenManager.h"

namespace engine {

// The tween manager that game code and the creators (TweenCreators.h) use: the one the current
// runtime registered, or null. The creators give no tween (logged) while none is registered.
TweenManager* CurrentTweens();

// The registered manager; without one, an empty manager that never plays stands in (logged), so
// calls such as Tweens().KillAll() are always safe.
TweenManager& Tweens();

// Makes `manager` (or none) the one returned above; returns the previous one. The runtime
// registers its manager when it is made and clears it when it goes; tests may register their own.
TweenManager* SetCurrentTweens(TweenManager* manager);

}  // namespace engine
