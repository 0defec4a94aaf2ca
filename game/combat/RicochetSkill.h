#pragma once

#include <string_view>

#include "game/combat/SkillBase.h"

namespace game {

// Bouncing bullets: each squad bullet may bounce hitTimes (= level) times.
class RicochetSkill final : public SkillBase {
public:
    static constexpr int tableId = 1;
    static constexpr std::string_view saveName = "RicochetSkill";

    // The construction step: the record, then the level's values when it is above 0.
    void Construct();
    void UpdateData();
    void Init(int id, std::string_view save) override;
    void LevelUp() override;
    void ResetLevel() override;

    int hitTimes = 0;
};

}  // namespace game
