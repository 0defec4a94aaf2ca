/*
 * Builds the homing skill's record from its table id and save name.
 */
#include "game/combat/TraceShootSkill.h"

namespace game {

void TraceShootSkill::Construct() {
    Init(tableId, saveName);
}

}  // namespace game
