/*
 * Fills a component registry by handing the same reference to one registration function per area
 * of the game, from core and flow through combat and shop to services. It keeps no state of its
 * own.
 */
#include "game/GameComponents.h"

#include "game/camp/CampComponents.h"
#include "game/combat/EnemyComponents.h"
#include "game/combat/ProjectileComponents.h"
#include "game/combat/SkillComponents.h"
#include "game/core/CoreComponents.h"
#include "game/flow/FlowComponents.h"
#include "game/progression/ProgressionComponents.h"
#include "game/services/ServiceComponents.h"
#include "game/shop/ShopComponents.h"
#include "game/squad/SquadComponents.h"
#include "game/squad/UnitComponents.h"
#include "game/track/RoadComponents.h"
#include "game/track/TrackPieceComponents.h"
#include "game/ui/UiRegistration.h"

namespace game {

// The registry belongs to the caller and is changed in place. A new area needs its header included
// above and its call added here to be part of this set.
void RegisterGameComponents(engine::ComponentRegistry& registry) {
    RegisterCoreComponents(registry);
    RegisterFlowComponents(registry);
    RegisterUiComponents(registry);
    RegisterUnitComponents(registry);
    RegisterSquadComponents(registry);
    RegisterProjectileComponents(registry);
    RegisterSkillComponents(registry);
    RegisterEnemyComponents(registry);
    RegisterShopComponents(registry);
    RegisterCampComponents(registry);
    RegisterProgressionComponents(registry);
    RegisterRoadComponents(registry);
    RegisterTrackPieceComponents(registry);
    RegisterServiceComponents(registry);
}

}  // namespace game
