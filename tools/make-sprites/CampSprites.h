#pragma once

#include <vector>

#include "tools/make-sprites/Shapes.h"

namespace sprites {

// The camp's, the offline chests' and the options' sprites, and the skins' portraits under
// "Role/" (one per shop skin, "role_" + type + "_" + index).
std::vector<Named> CampSprites();

}  // namespace sprites
