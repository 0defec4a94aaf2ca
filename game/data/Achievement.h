/*
 * Plain record of one achievement: its name, the kind of goal and the value to reach.
 */
#pragma once

#include <string>

namespace game {

enum class AchievementType : int {
    KillEnemy = 0,
    CollectCoins = 1,
    CompleteLevel = 2,
};

struct Achievement {
    std::string Name;
    AchievementType Type = AchievementType::KillEnemy;
    int TargetValue = 0;
};

}  // namespace game
