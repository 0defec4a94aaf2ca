#include "game/shop/ShopComponents.h"

#include "engine/io/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shop/SkinFragGrid.h"
#include "game/shop/SkinManager.h"

namespace game {

void RegisterShopComponents(engine::ComponentRegistry& registry) {
    registry.Register<SkinManager>("SkinManager");
    registry.Register<SkinFragGrid>("SkinFragGrid")
        .Field("icon", &SkinFragGrid::icon)
        .Field("txtFragNum", &SkinFragGrid::txtFragNum);
}

}  // namespace game
