#pragma once

#include <string_view>

namespace game {

// A camp delivery shown on the screen: a pooled copy of the template "UIPrefabs/" + type
// ("Coin", "FoodIcon", "WasteIcon") whose first child reads "+" + amount rises 100 units from
// the middle of the front UI layer over 0.9 s, fades out over 0.5 s and goes back to its pool as
// it was taken (text empty, fully opaque), so the pool's other users find it unchanged.
void AddResAnim(std::string_view type, int amount);

}  // namespace game
