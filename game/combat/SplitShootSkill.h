#pragma once

#include <string_view>

#include "game/combat/SkillBase.h"

namespace game {

// Split shots. Declared but not created by the manager.
class SplitShootSkill final : public SkillBase {
public:
    static constexpr int tableId = 5;
    static constexpr std::string_view saveName = "SplitShootSkill";

    // The construction step: the record, then the level's values when it is above 0.
    void Construct();
    void UpdateData();
    void Init(int id, std::string_view save) override;
    void LevelUp() override;
    void ResetLevel() override;

    int splitTime = 0;
};

}  // namespace game
