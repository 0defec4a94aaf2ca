#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/data/SkillData.h"

namespace game {

// A skill the squad can gain during a run: its record from the weapon table and its level.
// Skills are plain objects owned by the skill manager.
class SkillBase {
public:
    virtual ~SkillBase() = default;

    // Null until Init found the skill's weapon row.
    const SkillData* skillData() const { return skillData_ ? &*skillData_ : nullptr; }
    SkillData* skillData() { return skillData_ ? &*skillData_ : nullptr; }
    void SetSkillData(std::optional<SkillData> data) { skillData_ = std::move(data); }

    // The current level; 0 without a record.
    int lv() const { return skillData_ ? skillData_->lv : 0; }
    // True without a record too: such a skill can never be raised, so it is never offered.
    bool isMaxLv() const { return !skillData_ || skillData_->lv >= skillData_->maxLv; }
    bool IsCanAddOverlayCount() const;

    // The record from the weapon row with Id = tableId, its level read from the stored setting
    // saveName. Without a row the skill keeps no record (logged).
    virtual void Init(int tableId, std::string_view saveName);
    // One level up, capped at maxLv; nothing without a record.
    virtual void LevelUp();
    // Back to level 0; nothing without a record.
    virtual void ResetLevel();

    int nowOverlayCount = 0;

protected:
    // A record with an empty description and no base damage, its level read from the stored
    // setting saveName (kept within 0..maxLv).
    void MakeRecord(int tableId, std::string name, int maxLv, std::string_view saveName);

    std::optional<SkillData> skillData_;
};

}  // namespace game
