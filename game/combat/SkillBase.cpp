/*
 * Builds a skill's record from a table row or from given values, restores its stored level and
 * moves that level within its limits. Level changes touch only the record in memory; PlayerPrefs
 * is read here but not written.
 */
#include "game/combat/SkillBase.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/io/PlayerPrefs.h"
#include "game/flow/GameTable.h"

namespace game {

bool SkillBase::IsCanAddOverlayCount() const {
    return skillData_ && skillData_->isCanOverlay == 1 &&
           nowOverlayCount < skillData_->maxOverlayCount;
}

void SkillBase::Init(int tableId, std::string_view saveName) {
    const ExcelData::Arm* const row = GameTable::tables().arm_tableObj.GetArm(tableId);
    if (!row) {
        spdlog::error("skill {}: no weapon row with id {}; the skill stays at level 0", saveName,
                      tableId);
        // Drops a record left by an earlier Init, so lv() falls back to 0.
        skillData_.reset();
        return;
    }
    MakeRecord(row->Id(), row->Name(), row->MaxLevel(), saveName);
}

void SkillBase::MakeRecord(int tableId, std::string name, int maxLv, std::string_view saveName) {
    SkillData& data = skillData_.emplace(tableId, std::move(name), std::string(), 0.f);
    data.maxLv = maxLv;
    const int stored = engine::PlayerPrefs::GetInt(saveName, 0);
    // With maxLv 5, a stored 7 becomes 5 and a stored -1 becomes 0. The inner max keeps the upper
    // bound from dropping below 0, which std::clamp does not allow.
    data.lv = std::clamp(stored, 0, std::max(maxLv, 0));
    if (data.lv != stored) {
        spdlog::error("skill {}: stored level {} is outside 0..{}; using {}", saveName, stored,
                      maxLv, data.lv);
    }
}

void SkillBase::LevelUp() {
    if (skillData_) {
        skillData_->lv = std::min(skillData_->lv + 1, skillData_->maxLv);
    }
}

void SkillBase::ResetLevel() {
    if (skillData_) {
        skillData_->lv = 0;
    }
}

}  // namespace game
