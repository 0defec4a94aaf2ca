#pragma once

#include <glm/vec2.hpp>

namespace engine {

class GameObject;

// The top-most graphic under a screen point (pixels, origin bottom-left) that takes the
// pointer: a live graphic with raycastTarget, inside every mask above it, not under a canvas
// group that lets raycasts through. Top-most is the one drawn last: the higher canvas sorting
// order, then the later object in depth-first order. Null when the point is over no UI.
GameObject* RaycastUi(glm::vec2 screen);

}  // namespace engine
