#pragma once

#include <vector>

#include "tools/make-sprites/Shapes.h"

namespace sprites {

// The page shop's portraits "Role/1" .. "Role/11" (one per soldier skin) and the shop pieces
// under "Shop/": the locked and owned slot backgrounds, the roulette ring and the lock.
std::vector<Named> ShopSprites();

}  // namespace sprites
