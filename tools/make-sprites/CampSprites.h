#pragma once

#include <vector>

#include "tools/make-sprites/Shapes.h"

namespace sprites {

// The camp's, the offline chests' and the options' sprites, and the skins' portraits under
// "Role/" (one per shop skin, "role_" + type + "_" + index).
std::vector<Named> CampSprites();

// A skin's portrait: the soldier in its body colour on a badge.
Picture Role(Rgba body);

}  // namespace sprites
