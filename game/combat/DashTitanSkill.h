#pragma once

#include <string_view>

#include "game/combat/SkillBase.h"

namespace game {

// The charging titan: every interval seconds of the run a titan charges ahead of the squad (the
// manager runs the timing; baseDamage and durTime live in the record).
class DashTitanSkill final : public SkillBase {
public:
    static constexpr int tableId = 6;
    static constexpr std::string_view saveName = "DashTitanSkill";

    // The construction step: the record, then the level's values when it is above 0.
    void Construct();
    void UpdateData();
    void LevelUp() override;
    void ResetLevel() override;

    float size = 0.f;
    float speed = 0.f;
    float interval = 0.f;
    float timePass = 0.f;  // seconds until the next titan
};

}  // namespace game
