/*
 * Names the kinds of progress that achievements are counted by.
 */
#pragma once

namespace game {

enum class AchievementType : int {
    KillEnemy = 0,
    CollectCoins = 1,
    CompleteLevel = 2,
};

}  // namespace game
