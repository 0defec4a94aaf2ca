#pragma once

#include <string_view>

#include "game/combat/SkillBase.h"

namespace game {

// Thrown balls. Declared but not created by the manager.
class ThrowSkill final : public SkillBase {
public:
    static constexpr int tableId = 5;
    static constexpr std::string_view saveName = "ThrowSkill";

    // The construction step: the record from the weapon row.
    void Construct();
    void ResetLevel() override;

    float size = 0.f;
    float interval = 0.f;
    float timePass = 0.f;
};

}  // namespace game
