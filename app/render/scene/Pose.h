#pragma once

#include <glm/mat4x4.hpp>

namespace engine {
class Animator;
}

namespace app {

// How an animated figure stands this frame, from its animator's state and clip time: a bob while
// running, a recoil on each attack, a fall when it dies, a hop when it wins. The result is in the
// figure's own space (its feet at the origin); the renderer applies it to everything under the
// animator's object.
glm::mat4 PoseOf(const engine::Animator& animator);

}  // namespace app
