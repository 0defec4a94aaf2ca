/*
 * Ties the names used in template data to the shop's C++ component types and to the member
 * pointers that receive their field values. Each Register call names one type, and the Field calls
 * chained to it name the members that are filled from data. Widgets the shop screens look up
 * themselves in Awake are absent here, so a new data-driven member needs an entry in this list as
 * well as its declaration.
 */
#include "game/shop/ShopComponents.h"

#include "engine/io/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopPanel2.h"
#include "game/shop/ShopSelectGrid.h"
#include "game/shop/SkinFragGrid.h"
#include "game/shop/SkinManager.h"
#include "game/shop/SkinRewardPanel.h"
#include "game/shop/SkinTryPanel.h"

namespace game {

void RegisterShopComponents(engine::ComponentRegistry& registry) {
    registry.Register<SkinManager>("SkinManager");
    registry.Register<SkinFragGrid>("SkinFragGrid")
        .Field("icon", &SkinFragGrid::icon)
        .Field("txtFragNum", &SkinFragGrid::txtFragNum);
    // The shop screens bind their widgets by object name when they are created; their previews,
    // pages and sprites are template data.
    registry.Register<ShopPanel2>("ShopPanel2")
        .Field("skins", &ShopPanel2::skins)
        .Field("contents", &ShopPanel2::contents)
        .Field("spriteUnknown", &ShopPanel2::spriteUnknown)
        .Field("spriteGet", &ShopPanel2::spriteGet)
        .Field("image_quan", &ShopPanel2::image_quan)
        .Field("rotationSpeed", &ShopPanel2::rotationSpeed)
        .Field("turnsNum", &ShopPanel2::turnsNum);
    // One preview list per tab: ShopPanel::PreviewsOf maps types 0, 1 and 2 to skins1, skins2 and
    // skins3, so the order of the data within each list decides which preview an index shows.
    registry.Register<ShopPanel>("ShopPanel")
        .Field("skins1", &ShopPanel::skins1)
        .Field("skins2", &ShopPanel::skins2)
        .Field("skins3", &ShopPanel::skins3)
        .Field("rotationSpeed", &ShopPanel::rotationSpeed);
    // ShopPanel::BuildTiles looks for this component on every tile it instantiates and gives up
    // building tiles when it is absent.
    registry.Register<ShopSelectGrid>("ShopSelectGrid")
        .Field("lockGroup", &ShopSelectGrid::lockGroup)
        .Field("getObj", &ShopSelectGrid::getObj)
        .Field("getObj2", &ShopSelectGrid::getObj2)
        .Field("lockObj", &ShopSelectGrid::lockObj)
        .Field("goldIconObj", &ShopSelectGrid::goldIconObj)
        .Field("txtlockNum", &ShopSelectGrid::txtlockNum)
        .Field("txtPrice", &ShopSelectGrid::txtPrice)
        .Field("txtPriceObj", &ShopSelectGrid::txtPriceObj)
        .Field("imgSkin", &ShopSelectGrid::imgSkin)
        .Field("imgSkin2", &ShopSelectGrid::imgSkin2)
        .Field("buy", &ShopSelectGrid::buy);
    registry.Register<SkinTryPanel>("SkinTryPanel")
        .Field("skins", &SkinTryPanel::skins)
        .Field("rotationSpeed", &SkinTryPanel::rotationSpeed);
    registry.Register<SkinRewardPanel>("SkinRewardPanel")
        .Field("skins", &SkinRewardPanel::skins)
        .Field("rotationSpeed", &SkinRewardPanel::rotationSpeed);
}

}  // namespace game
