/*
 * Fills the titan skill's values from the table row of its current level. Construct and LevelUp
 * run the base step first, then UpdateData reads the level from the record and writes to both that
 * record and the fields here.
 */
#include "game/combat/DashTitanSkill.h"

#include <spdlog/spdlog.h>

#include "game/flow/GameTable.h"

namespace game {

void DashTitanSkill::Construct() {
    Init(tableId, saveName);
    // At level 0 no row is looked up and the fields keep their zeros.
    if (lv() > 0) {
        UpdateData();
    }
}

void DashTitanSkill::UpdateData() {
    SkillData* const data = skillData();
    if (!data) {
        return;
    }
    const ExcelData::DashTitan* const row =
        GameTable::tables().armData_tableObj.GetDashTitan(data->lv);
    if (!row) {
        spdlog::error("DashTitanSkill: no titan row for level {}; keeping the previous values",
                      data->lv);
        return;
    }
    data->baseDamage = static_cast<float>(row->Atk());
    size = row->Radiusrate();
    speed = row->Speed();
    interval = row->Interval();
    data->durTime = row->Duration();
}

void DashTitanSkill::LevelUp() {
    SkillBase::LevelUp();
    UpdateData();
}

void DashTitanSkill::ResetLevel() {
    SkillBase::ResetLevel();
    size = 0.f;
    speed = 0.f;
    interval = 0.f;
}

}  // namespace game
