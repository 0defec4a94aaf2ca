#pragma once

#include "game/services/RewardTypes.h"

namespace game {

// The gold advertisement of the two skin shops. Either shop's gold button asks for it here, and
// every shop open at that moment waits for its reward: it pays in each of them (the page shop
// 500 gold, the fragment shop 3 hours of level earnings) and in no shop that was closed.
struct ShopGoldAd {
    static void Request(ERewardType kind);
};

}  // namespace game
