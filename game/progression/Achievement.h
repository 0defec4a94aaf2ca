#pragma once

#include <string>

#include "game/progression/AchievementType.h"

namespace game {

// One fixed achievement: reached once the progress of its type is at least TargetValue.
struct Achievement {
    std::string Name;
    AchievementType Type = AchievementType::KillEnemy;
    int TargetValue = 0;
};

}  // namespace game
