#pragma once

#include <cstddef>

namespace engine {

class Animator;

// Advances every enabled animator once per frame. The runtime calls Tick after Update and before
// LateUpdate with the frame's scaled time, so animations stop while the time scale is 0.
// Animators enabled during a tick start advancing at the next one; those disabled or destroyed
// during it are skipped.
class AnimatorSystem {
public:
    static void Tick(float deltaTime);
    static std::size_t enabledAnimators();

private:
    friend class Animator;
    static void Add(Animator& animator);
    static void Remove(Animator& animator);
};

}  // namespace engine
