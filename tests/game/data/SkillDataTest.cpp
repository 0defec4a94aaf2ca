/*
 * Checks which members each SkillData constructor fills. The short form takes four values and
 * leaves the rest empty or zero, while the full form takes everything except the current level.
 */
#include <gtest/gtest.h>

#include "game/data/SkillData.h"

namespace game {
namespace skill_data_test {

TEST(SkillDataTest, ShortFormZeroesEverythingElse) {
    const SkillData data(6, "Titan Dash", "charges ahead", 12.5f);
    EXPECT_EQ(data.tableId, 6);
    EXPECT_EQ(data.name, "Titan Dash");
    EXPECT_EQ(data.description, "charges ahead");
    EXPECT_EQ(data.baseDamage, 12.5f);
    EXPECT_EQ(data.tips, "");
    EXPECT_EQ(data.durTime + data.cdTime + data.attackRange + data.debuffDurTIme, 0.f);
    EXPECT_EQ(data.isCanOverlay + data.maxOverlayCount + data.lv + data.maxLv + data.initLv, 0);
}

TEST(SkillDataTest, FullFormSetsEveryMemberAndStartsAtLevelZero) {
    // The numbers within each type differ from one another, so two swapped arguments or
    // assignments would fail a check below.
    const SkillData data(4, "tip", "Shield", "absorbs", 1.f, 2.f, 3.f, 4.f, 5.f, 1, 7, 5, 2);
    EXPECT_EQ(data.tableId, 4);
    EXPECT_EQ(data.tips, "tip");
    EXPECT_EQ(data.name, "Shield");
    EXPECT_EQ(data.description, "absorbs");
    EXPECT_EQ(data.durTime, 1.f);
    EXPECT_EQ(data.cdTime, 2.f);
    EXPECT_EQ(data.attackRange, 3.f);
    EXPECT_EQ(data.baseDamage, 4.f);
    EXPECT_EQ(data.debuffDurTIme, 5.f);
    EXPECT_EQ(data.isCanOverlay, 1);
    EXPECT_EQ(data.maxOverlayCount, 7);
    EXPECT_EQ(data.maxLv, 5);
    EXPECT_EQ(data.initLv, 2);
    // lv has no argument of its own and starts at 0 even though initLv is 2.
    EXPECT_EQ(data.lv, 0);
}

}  // namespace skill_data_test
}  // namespace game
