/*
 * Keeps splitTime in step with the skill's level by reading the split-shot row for that level.
 */
#include "game/combat/SplitShootSkill.h"

#include <spdlog/spdlog.h>

#include "game/flow/GameTable.h"

namespace game {

namespace {
constexpr int kSplitShootMaxLv = 3;
}

void SplitShootSkill::Construct() {
    Init(tableId, saveName);
    // At level 0 no row is looked up and splitTime stays 0.
    if (lv() > 0) {
        UpdateData();
    }
}

void SplitShootSkill::Init(int id, std::string_view save) {
    MakeRecord(id, "SplitShoot", kSplitShootMaxLv, save);
}

void SplitShootSkill::UpdateData() {
    const ExcelData::SplitShot* const row = GameTable::tables().armData_tableObj.GetSplitShot(lv());
    if (!row) {
        spdlog::error("SplitShootSkill: no split-shot row for level {}; keeping {} splits", lv(),
                      splitTime);
        return;
    }
    splitTime = static_cast<int>(row->Bullet());
}

void SplitShootSkill::LevelUp() {
    // The base step goes first because UpdateData picks the row by lv().
    SkillBase::LevelUp();
    UpdateData();
}

void SplitShootSkill::ResetLevel() {
    SkillBase::ResetLevel();
    splitTime = 0;
}

}  // namespace game
