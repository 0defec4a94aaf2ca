#pragma once

#include <string_view>

#include "game/combat/SkillBase.h"

namespace game {

// Homing: any level above 0 makes every squad shot a tracing bullet.
class TraceShootSkill final : public SkillBase {
public:
    static constexpr int tableId = 3;
    static constexpr std::string_view saveName = "TraceShootSkill";

    // The construction step: the record from the weapon row.
    void Construct();

    bool isTrace() const { return lv() > 0; }
};

}  // namespace game
