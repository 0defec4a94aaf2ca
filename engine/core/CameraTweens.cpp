/*
 * Builds a float tween over a camera's fieldOfView whose lambdas hold a weak Ref, so after the
 * camera is destroyed the getter gives 0 and the setter does nothing.
 */
#include "engine/core/CameraTweens.h"

#include "engine/tween/TweenCreators.h"

namespace engine {

Tween DoFieldOfView(Camera& camera, float to, float duration) {
    const Ref<Camera> ref(camera);
    return DoFloat(
        ref, [ref] { return ref ? ref->fieldOfView : 0.f; },
        [ref](float fov) {
            if (ref) {
                ref->fieldOfView = fov;
            }
        },
        to, duration);
}

}  // namespace engine
