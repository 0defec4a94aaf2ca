#pragma once

#include <string_view>

#include "game/combat/SkillBase.h"

namespace game {

// The recharging shield. Taking a level gives 999 absorptions for 2 seconds, then one; a used
// charge comes back activeTime seconds later (the manager runs the recharge).
class ShieldSkill final : public SkillBase {
public:
    static constexpr int tableId = 4;
    static constexpr std::string_view saveName = "ShieldSkill";

    // The construction step: the record, then the level's values when it is above 0.
    void Construct();
    void UpdateData();
    void Init(int id, std::string_view save) override;
    void LevelUp() override;
    void ResetLevel() override;

    float activeTime = 0.f;  // recharge seconds at this level
    float timePass = 0.f;    // seconds left until the next charge
};

}  // namespace game
