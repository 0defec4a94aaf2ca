/*
 * Pins down how AchievementManager counts: progress adds up per type, reaching a target is logged,
 * and nothing counts before the component has started. Each test adds the component to a runtime
 * of its own. Started() also runs the frame that starts it, while the last test holds that frame
 * back to send an update too early.
 */
#include "game/progression/AchievementManager.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/core/LogCapture.h"

namespace game::test {
namespace achievement_manager_test {

using testing::IsEmpty;

class AchievementManagerTest : public testing::Test {
protected:
    // The list and the zeroed progress are there only after this one frame. The runtime owns the
    // component, so the reference lasts as long as the fixture.
    AchievementManager& Started() {
        auto& achievements =
            *runtime.CreateGameObject("Achievements").AddComponent<AchievementManager>();
        runtime.Frame(1.f / 60.f);
        return achievements;
    }

    engine::Runtime runtime;
};

TEST_F(AchievementManagerTest, StartListsTheThreeAchievementsWithNoProgress) {
    const AchievementManager& achievements = Started();
    ASSERT_EQ(achievements.achievements.size(), 3u);
    const Achievement& last = achievements.achievements.back();
    EXPECT_EQ(last.Name, "Complete Level 3");
    EXPECT_EQ(last.Type, AchievementType::CompleteLevel);
    EXPECT_EQ(last.TargetValue, 3);
    // at() throws on a missing key, so this also proves that each type has an entry.
    for (const AchievementType type : {AchievementType::KillEnemy, AchievementType::CollectCoins,
                                       AchievementType::CompleteLevel}) {
        EXPECT_EQ(achievements.progress.at(type), 0);
    }
}

TEST_F(AchievementManagerTest, ReachingATargetLogsItOnThatAndEveryLaterUpdate) {
    struct Step {
        AchievementType type;
        int value;
        std::vector<std::string> logged;
    };
    // Kills add up to 9, 10 and 11: silent below the target of 10, logged on it and logged again
    // past it. 150 coins jump over their target of 100 in one update, and 2 levels stay short of
    // 3.
    const std::vector<Step> steps = {
        {AchievementType::KillEnemy, 9, {}},
        {AchievementType::CollectCoins, 150, {"info: Achievement Unlocked: Collect 100 Coins"}},
        {AchievementType::KillEnemy, 1, {"info: Achievement Unlocked: Kill 10 Enemies"}},
        {AchievementType::KillEnemy, 1, {"info: Achievement Unlocked: Kill 10 Enemies"}},
        {AchievementType::CompleteLevel, 2, {}},
    };
    AchievementManager& achievements = Started();
    for (const Step& step : steps) {
        const LogCapture capture;
        achievements.UpdateProgress(step.type, step.value);
        EXPECT_EQ(capture.lines(), step.logged) << static_cast<int>(step.type);
    }
    EXPECT_EQ(achievements.progress.at(AchievementType::KillEnemy), 11);
    EXPECT_EQ(achievements.progress.at(AchievementType::CompleteLevel), 2);
}

TEST_F(AchievementManagerTest, UpdatesBeforeStartAreIgnored) {
    auto& achievements =
        *runtime.CreateGameObject("Achievements").AddComponent<AchievementManager>();
    const LogCapture capture;
    // 50 is far beyond the target of 10, so an early update that counted would show up in the log.
    achievements.UpdateProgress(AchievementType::KillEnemy, 50);
    EXPECT_THAT(capture.lines(), IsEmpty());
    runtime.Frame(1.f / 60.f);
    // Still 0 after the start: the early kills were dropped, not kept for later.
    EXPECT_EQ(achievements.progress.at(AchievementType::KillEnemy), 0);
}

}  // namespace achievement_manager_test
}  // namespace game::test
