#include "game/shop/ShopComponents.h"

#include "engine/io/ComponentRegistry.h"

namespace game {

void RegisterShopComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace game
