/*
 * Picks the upgrade button a bot should press in the lobby from the costs, the gold and the videos
 * already used. Next only decides and changes nothing. Whoever presses the button must hand the
 * choice to Pressed, or Next can offer the same video again.
 */
#include "app/bot/UpgradeBuyer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/ui/GamePanel.h"

namespace app::bot {

UpgradeBuyer::Choice UpgradeBuyer::Next(const game::GamePanel& lobby) const {
    struct Offer {
        const engine::Button* button;
        int cost;
        bool useful;
        bool videoUsed;
    };
    const game::GameManager& gm = game::GameManager::Instance();
    const Offer offers[] = {
        {lobby.m_Btn_powerup.Get(), lobby.powerUpNeed, true, gm.isUsedAdCoin1},
        {lobby.m_Btn_speedup.Get(), lobby.speedUpNeed, true, gm.isUsedAdCoin2},
        {lobby.m_Btn_soldierup.Get(), lobby.soldierUpNeed,
         game::GameData::SoldierLv < game::GameData::SoldierMaxNum, gm.isUsedAdCoin3},
    };
    const int gold = game::GameData::Gold();
    const Offer* best = nullptr;
    const Offer* bestVideo = nullptr;
    for (const Offer& offer : offers) {
        const bool shown = offer.useful && offer.button && offer.button->IsInteractable() &&
                           offer.button->gameObject().activeInHierarchy();
        if (!shown) {
            continue;
        }
        // The lobby buys only with more gold than the cost; less opens the upgrade's video.
        if (gold > offer.cost) {
            // The strict comparison lets the earlier offer win a tie. With gold 100 and costs 80,
            // 100 and 60 the third is chosen, and the one at 100 does not count as payable.
            if (!best || offer.cost < best->cost) {
                best = &offer;
            }
        } else if (byVideo_ && !offer.videoUsed &&
                   std::find(videoAsked_.begin(), videoAsked_.end(), offer.button) ==
                       videoAsked_.end() &&
                   (!bestVideo || offer.cost < bestVideo->cost)) {
            bestVideo = &offer;
        }
    }
    if (best) {
        return {best->button, false};
    }
    return bestVideo ? Choice{bestVideo->button, true} : Choice{};
}

void UpgradeBuyer::Pressed(const Choice& choice) {
    // Purchases with gold are not recorded, so the same button can be chosen again while the gold
    // lasts.
    if (choice.byVideo) {
        videoAsked_.push_back(choice.button);
    }
}

}  // namespace app::bot
