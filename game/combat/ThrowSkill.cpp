/*
 * Builds the thrown-ball skill's record and zeroes its values on reset.
 */
#include "game/combat/ThrowSkill.h"

namespace game {

void ThrowSkill::Construct() {
    Init(tableId, saveName);
}

void ThrowSkill::ResetLevel() {
    SkillBase::ResetLevel();
    size = 0.f;
    interval = 0.f;
}

}  // namespace game
