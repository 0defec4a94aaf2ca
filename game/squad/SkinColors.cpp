/*
 * Recolours a squad unit from a list of colours, checking both the index and the unit first so
 * that a failed call changes nothing.
 */
#include "game/squad/SkinColors.h"

#include <spdlog/spdlog.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/squad/CharacterState.h"

namespace game {

bool WearSkinColor(engine::Component& group, const std::vector<engine::Color>& colors,
                   const std::size_t index) {
    // An empty list fails here whatever the index; with three colours, 2 passes and 3 does not.
    if (index >= colors.size()) {
        spdlog::error("'{}' has no skin colour {} (it has {}); the colour stays",
                      group.gameObject().name(), index, colors.size());
        return false;
    }
    CharacterState* const unit = group.gameObject().GetComponentInParent<CharacterState>();
    // Finding a unit is not enough: WearBodyColor is reached only when bodyColor is set too.
    if (!unit || !unit->bodyColor) {
        spdlog::error("'{}' is not under a unit with a body to colour", group.gameObject().name());
        return false;
    }
    unit->WearBodyColor(colors[index]);
    return true;
}

}  // namespace game
