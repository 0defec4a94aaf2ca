/*
 * Changes the gold and stores it in one call, so callers need no separate SaveGold.
 */
#include "game/data/GoldPurse.h"

#include <algorithm>

#include "game/data/GameData.h"

namespace game {

void GoldPurse::Earn(int amount) {
    GameData::SetGold(ClampedSum(GameData::Gold(), std::max(amount, 0)));
    GameData::SaveGold();
}

bool GoldPurse::Pay(int cost) {
    // A negative cost would raise the balance in the subtraction below.
    if (cost < 0 || GameData::Gold() < cost) {
        return false;
    }
    GameData::SetGold(GameData::Gold() - cost);
    GameData::SaveGold();
    return true;
}

}  // namespace game
