/*
 * Prepares a scale tween once and replays it on demand. Build kills the earlier sequence first, so
 * that two bounces do not drive the scale together.
 */
#include "game/track/HitBounce.h"

#include "engine/core/Transform.h"
#include "engine/tween/TweenCreators.h"

namespace game {

void HitBounce::Build(engine::Transform& target, const glm::vec3& originalScale, float hitScale,
                      float hitDuration) {
    sequence_.Kill();
    // Both tweens aim at sizes derived from originalScale, so a restart halfway still ends at rest
    // size: a scale of 1 with hitScale 1.2 goes to 1.2 and back to 1.
    sequence_ = engine::NewSequence(&target)
                    .Append(engine::DoScale(target, originalScale * hitScale, hitDuration))
                    .Append(engine::DoScale(target, originalScale, hitDuration))
                    .SetAutoKill(false)
                    .Pause();
}

void HitBounce::Restart() const {
    sequence_.Restart();
}

}  // namespace game
