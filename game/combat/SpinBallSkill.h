#pragma once

#include <string_view>

#include "game/combat/SkillBase.h"

namespace game {

// Balls orbiting the squad. Declared but not created by the manager.
class SpinBallSkill final : public SkillBase {
public:
    static constexpr int tableId = 4;
    static constexpr std::string_view saveName = "SpinBallSkill";

    // The construction step: the record from the weapon row.
    void Construct();
    void LevelUp() override;
    void ResetLevel() override;

    int count = 0;
    float speed = 0.f;
};

}  // namespace game
