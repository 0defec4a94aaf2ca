#pragma once

#include <glm/vec3.hpp>

#include "engine/tween/Sequence.h"

namespace engine {
class Transform;
}

namespace game {

// The reusable hit bounce of walls and obstacles: scale up by a factor, then back, each half
// over the same time. Built once (paused, kept when finished); every hit restarts it.
class HitBounce {
public:
    // Replaces any earlier bounce of this holder.
    void Build(engine::Transform& target, const glm::vec3& originalScale, float hitScale,
               float hitDuration);
    // Does nothing before Build.
    void Restart() const;
    bool IsPlaying() const { return sequence_.IsPlaying(); }

private:
    engine::Sequence sequence_;
};

}  // namespace game
