/*
 * Name and top level come from constants here, not from the weapon table, so a stored level of 8
 * loads as 5; hitTimes then follows the level.
 */
#include "game/combat/RicochetSkill.h"

namespace game {

namespace {
constexpr int kMaxLv = 5;
}

void RicochetSkill::Construct() {
    Init(tableId, saveName);
    if (lv() > 0) {
        UpdateData();
    }
}

void RicochetSkill::Init(int id, std::string_view save) {
    MakeRecord(id, "Ricochet", kMaxLv, save);
}

void RicochetSkill::UpdateData() {
    hitTimes = lv();
}

void RicochetSkill::LevelUp() {
    SkillBase::LevelUp();
    UpdateData();
}

void RicochetSkill::ResetLevel() {
    SkillBase::ResetLevel();
    hitTimes = 0;
}

}  // namespace game
