/*
 * Switches off collisions between the listed layer pairs when the component awakes. It only clears
 * pairs and never turns one back on.
 */
#include "game/core/LayerCollisions.h"

#include <spdlog/spdlog.h>

#include "engine/core/Runtime.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsSystem.h"

namespace game {

void LayerCollisions::Awake() {
    engine::LayerMatrix& matrix = runtime().physics().collisionMatrix();
    for (const std::string& pair : ignore) {
        // "A/B" splits at the first slash, here index 1, into "A" and "B"; without a slash both
        // numbers become -1.
        const auto slash = pair.find('/');
        const int a = slash == std::string::npos
                          ? -1
                          : engine::Layers::NameToLayer(std::string_view(pair).substr(0, slash));
        const int b = slash == std::string::npos
                          ? -1
                          : engine::Layers::NameToLayer(std::string_view(pair).substr(slash + 1));
        if (a < 0 || b < 0) {
            spdlog::error("LayerCollisions: \"{}\" is not a pair of known layers \"A/B\"", pair);
            // One bad entry does not stop the later ones.
            continue;
        }
        matrix.SetCollides(a, b, false);
    }
}

}  // namespace game
