#pragma once

#include <cstddef>
#include <vector>

#include "engine/ui/Color.h"

namespace engine {
class Component;
}

namespace game {

// Dresses the squad unit above `group` in colors[index] (its body, and the colour its hit flash
// returns to). Logs and returns false when there is no such colour or no unit with a body.
bool WearSkinColor(engine::Component& group, const std::vector<engine::Color>& colors,
                   std::size_t index);

}  // namespace game
