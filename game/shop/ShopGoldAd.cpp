/*
 * Marks each open skin shop as waiting for a gold reward, so the shop's own reward handler can
 * later accept it.
 */
#include "game/shop/ShopGoldAd.h"

#include "engine/core/GameObject.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopPanel2.h"
#include "game/ui/UIPanelManager.h"

namespace game {

namespace {

template <class Shop>
Shop* OpenShop(UIPanelType type) {
    auto* const shop = dynamic_cast<Shop*>(UIPanelManager::GetPanelNoIns(type));
    // A panel that exists but is inactive counts as closed, as does one of another type.
    return shop && shop->gameObject().activeInHierarchy() ? shop : nullptr;
}

}  // namespace

void ShopGoldAd::Request(ERewardType kind) {
    if (auto* const pages = OpenShop<ShopPanel2>(UIPanelType::ShopPanel2)) {
        pages->AwaitGoldAd(kind);
    }
    if (auto* const fragments = OpenShop<ShopPanel>(UIPanelType::ShopPanel)) {
        fragments->AwaitGoldAd(kind);
    }
}

}  // namespace game
