/*
 * Keeps knockbackNum equal to lv() after loading, raising or resetting; without a record both stay
 * 0.
 */
#include "game/combat/KnockbackSkill.h"

namespace game {

void KnockbackSkill::Construct() {
    Init(tableId, saveName);
    if (lv() > 0) {
        UpdateData();
    }
}

void KnockbackSkill::UpdateData() {
    knockbackNum = lv();
}

void KnockbackSkill::LevelUp() {
    SkillBase::LevelUp();
    UpdateData();
}

void KnockbackSkill::ResetLevel() {
    SkillBase::ResetLevel();
    knockbackNum = 0;
}

}  // namespace game
