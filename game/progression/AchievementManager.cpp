/*
 * Fills a table of three achievements with one zero counter per type, then adds reported amounts
 * to the counters and logs a matching achievement. Start has to run before UpdateProgress counts
 * anything, because an amount for a type without a counter is dropped.
 */
#include "game/progression/AchievementManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include <spdlog/spdlog.h>

namespace game {

void AchievementManager::Start() {
    achievements.push_back({"Kill 10 Enemies", AchievementType::KillEnemy, 10});
    achievements.push_back({"Collect 100 Coins", AchievementType::CollectCoins, 100});
    achievements.push_back({"Complete Level 3", AchievementType::CompleteLevel, 3});
    for (const AchievementType type : {AchievementType::KillEnemy, AchievementType::CollectCoins,
                                       AchievementType::CompleteLevel}) {
        progress[type] = 0;
    }
}

void AchievementManager::UpdateProgress(AchievementType type, int value) {
    const auto entry = progress.find(type);
    if (entry == progress.end()) {
        return;
    }
    // Summed in 64 bits and clamped, so a full counter stays at its limit instead of overflowing:
    // 2147483647 plus 5 remains 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(entry->second) + value;
    entry->second = static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                              std::numeric_limits<int>::max()));
    const int reached = entry->second;
    const auto unlocked = std::find_if(
        achievements.begin(), achievements.end(),
        [type, reached](const auto& a) { return a.Type == type && a.TargetValue <= reached; });
    if (unlocked != achievements.end()) {
        spdlog::info("Achievement Unlocked: {}", unlocked->Name);
    }
}

}  // namespace game
