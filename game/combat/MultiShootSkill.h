#pragma once

#include <string_view>

#include "game/combat/SkillBase.h"

namespace game {

// More bullets per shot: count (= level); a shot fires min(count + 1, 3) bullets.
class MultiShootSkill final : public SkillBase {
public:
    static constexpr int tableId = 2;
    static constexpr std::string_view saveName = "MultiShootSkill";

    // The construction step: the record, then the level's values when it is above 0.
    void Construct();
    void UpdateData();
    void LevelUp() override;
    void ResetLevel() override;

    int count = 0;
};

}  // namespace game
