#include "game/data/GoldPurse.h"

#include <algorithm>

#include "engine/io/PlayerPrefs.h"
#include "game/data/GameData.h"

namespace game {

void GoldPurse::Earn(int amount) {
    GameData::SetGold(ClampedSum(GameData::Gold(), std::max(amount, 0)));
    engine::PlayerPrefs::SetInt("GameGold", GameData::Gold());
}

bool GoldPurse::Pay(int cost) {
    if (cost < 0 || GameData::Gold() < cost) {
        return false;
    }
    GameData::SetGold(GameData::Gold() - cost);
    engine::PlayerPrefs::SetInt("GameGold", GameData::Gold());
    return true;
}

}  // namespace game
