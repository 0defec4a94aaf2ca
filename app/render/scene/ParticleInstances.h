#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "app/render/scene/SceneDrawList.h"

namespace engine {
class ParticleSystem;
}

namespace app {

// The particles of a playing system at this moment, as small glowing flakes (flat squares, the
// cheapest quad to draw, facing up towards the camera above the road): each flies out from
// `origin` on a direction fixed by the system's identity and its index, slows, falls a little
// and fades over its lifetime. Nothing is kept between frames.
void AppendParticles(const engine::ParticleSystem& system, const glm::vec3& origin,
                     std::vector<GlowVertex>& out);

}  // namespace app
