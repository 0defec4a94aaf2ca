#include "app/bot/UpgradeBuyer.h"

#include "engine/ui/Button.h"
#include "game/data/GameData.h"
#include "game/ui/GamePanel.h"

namespace app::bot {

const engine::Button* UpgradeBuyer::Next(const game::GamePanel& lobby) {
    struct Offer {
        const engine::Button* button;
        int cost;
        bool useful;
    };
    const Offer offers[] = {
        {lobby.m_Btn_powerup.Get(), lobby.powerUpNeed, true},
        {lobby.m_Btn_speedup.Get(), lobby.speedUpNeed, true},
        {lobby.m_Btn_soldierup.Get(), lobby.soldierUpNeed,
         game::GameData::SoldierLv < game::GameData::SoldierMaxNum},
    };
    const int gold = game::GameData::Gold();
    const Offer* best = nullptr;
    for (const Offer& offer : offers) {
        // The lobby buys only with more gold than the cost; less would open an advertisement.
        const bool affordable = offer.button && offer.button->IsInteractable() &&
                                offer.button->gameObject().activeInHierarchy() && gold > offer.cost;
        if (offer.useful && affordable && (!best || offer.cost < best->cost)) {
            best = &offer;
        }
    }
    return best ? best->button : nullptr;
}

}  // namespace app::bot
