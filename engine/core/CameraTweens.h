#pragma once

#include "engine/core/Camera.h"
#include "engine/tween/Tween.h"

namespace engine {

// Tweens the camera's vertical field of view (degrees); the tween dies with the camera.
Tween DoFieldOfView(Camera& camera, float to, float duration);

}  // namespace engine
