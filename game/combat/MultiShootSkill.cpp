/*
 * Copies the skill level into count whenever it is loaded, raised or reset, so a missing record
 * gives 0.
 */
#include "game/combat/MultiShootSkill.h"

namespace game {

void MultiShootSkill::Construct() {
    Init(tableId, saveName);
    if (lv() > 0) {
        UpdateData();
    }
}

void MultiShootSkill::UpdateData() {
    count = lv();
}

void MultiShootSkill::LevelUp() {
    SkillBase::LevelUp();
    UpdateData();
}

void MultiShootSkill::ResetLevel() {
    SkillBase::ResetLevel();
    count = 0;
}

}  // namespace game
