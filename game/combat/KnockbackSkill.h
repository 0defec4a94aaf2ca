#pragma once

#include <string_view>

#include "game/combat/SkillBase.h"

namespace game {

// Knock-back: hit enemies are pushed 0.2 x knockbackNum (= level) units.
class KnockbackSkill final : public SkillBase {
public:
    static constexpr int tableId = 7;
    static constexpr std::string_view saveName = "KnockbackSkill";

    // The construction step: the record, then the level's values when it is above 0.
    void Construct();
    void UpdateData();
    void LevelUp() override;
    void ResetLevel() override;

    int knockbackNum = 0;
};

}  // namespace game
