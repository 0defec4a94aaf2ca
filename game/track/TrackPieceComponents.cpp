#include "game/track/TrackPieceComponents.h"

#include "engine/io/ComponentRegistry.h"

namespace game {

void RegisterTrackPieceComponents(engine::ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace game
