/*
 * Builds the pulse as one scale tween of two loops, the first up to the peak and the second back.
 */
#include "game/core/Pulse.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenCreators.h"
#include "engine/tween/TweenManager.h"

namespace game {

void Pulse(engine::Transform& transform, float peak, float seconds) {
    if (engine::Runtime* const runtime = engine::Runtime::TryCurrent()) {
        runtime->tweens().Kill(transform, true);
    }
    // Must come after the kill: a scale read mid-swell, say 1.1 instead of 1, would become the new
    // rest size.
    const glm::vec3 rest = transform.localScale();
    engine::DoScale(transform, rest * peak, seconds)
        .SetLoops(2, engine::LoopType::kYoyo)
        .SetUpdate(true)
        .SetEase(engine::Ease::OutQuad);
}

}  // namespace game
