#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

// Sets which named layers never touch, for the physics world of the scene that holds it. Each
// entry is "A/B". Layers that would only produce contacts nobody reacts to (bullet against
// bullet, probe against probe) stay out of the pair search entirely.
class LayerCollisions final : public engine::Component {
public:
    std::vector<std::string> ignore;

    void Awake() override;
};

}  // namespace game
