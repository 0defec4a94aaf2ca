#include "game/shop/ShopComponents.h"

#include "engine/io/ComponentRegistry.h"
#include "game/shop/SkinManager.h"

namespace game {

void RegisterShopComponents(engine::ComponentRegistry& registry) {
    registry.Register<SkinManager>("SkinManager");
}

}  // namespace game
