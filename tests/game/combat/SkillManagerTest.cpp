/*
 * Checks the skill manager and its skills against the real content tables: levels and the values
 * they drive, the random choice of skills, and what survives a reset or a scene reload. Most tests
 * raise levels by broadcasting through the fixture's Raise, so they also cover the manager's
 * listening; a few call a skill or the manager directly. The random tests lean on the fixture's
 * fixed seed, and their tolerances leave room for normal scatter.
 */
#include <algorithm>
#include <map>
#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/combat/SplitShootSkill.h"
#include "tests/game/combat/SkillSceneFixture.h"

namespace game::test {
namespace skill_manager_test {

using testing::ElementsAre;
using testing::ElementsAreArray;

TEST_F(SkillSceneTest, BuildsTheSixSkillsFromTheTablesInListOrder) {
    std::vector<int> ids;
    for (const SkillBase* skill : skills->skillBases()) {
        ASSERT_NE(skill->skillData(), nullptr);
        ids.push_back(skill->skillData()->tableId);
        EXPECT_EQ(skill->lv(), 0);
    }
    // There is no skill with id 5, which is why other tests use 5 as an unknown id.
    EXPECT_THAT(ids, ElementsAre(1, 2, 3, 4, 6, 7));
    EXPECT_EQ(skills->ricochetSkill.skillData()->name, "Ricochet");
    EXPECT_EQ(skills->shieldSkill.skillData()->name, "Shield");
    EXPECT_EQ(skills->multiShootSkill.skillData()->maxLv, 3);  // from the weapon table
}

// Raises each skill once, then by two more than its maximum. For id 2 that is 1 + 5 = 6 requests,
// which must leave it at level 3.
TEST_F(SkillSceneTest, LevelsRiseByOneUpToTheirMaximumAndSetTheShotValues) {
    struct Case {
        int id;
        int maxLv;
        std::function<int()> value;  // what the level drives, -1 when nothing
    };
    const Case cases[] = {
        {1, 5, [&] { return skills->ricochetSkill.hitTimes; }},
        {2, 3, [&] { return skills->multiShootSkill.count; }},
        {3, 1, [&] { return skills->traceShootSkill.isTrace() ? 1 : 0; }},
        {4, 5, [] { return -1; }},
        {6, 5, [] { return -1; }},
        {7, 5, [&] { return skills->knockbackSkill.knockbackNum; }},
    };
    for (const Case& c : cases) {
        Raise(c.id);
        EXPECT_EQ(skills->GetSkillLv(c.id), 1) << c.id;
        Raise(c.id, c.maxLv + 2);
        EXPECT_EQ(skills->GetSkillLv(c.id), c.maxLv) << c.id;
        EXPECT_TRUE(skills->IsMax(c.id, 0)) << c.id;
        // Skills whose level drives no value here return -1 and are passed over.
        if (c.value() >= 0) {
            EXPECT_EQ(c.value(), c.id == 3 ? 1 : c.maxLv) << c.id;
        }
    }
    EXPECT_EQ(skills->GetSkillTotalLv(), 5 + 3 + 1 + 5 + 5 + 5);
    // An id without a skill reads as level 0 and is never counted as being at its maximum.
    EXPECT_FALSE(skills->IsMax(5, 0));
    EXPECT_EQ(skills->GetSkillLv(5), 0);
}

// Of the five ids just 2 belongs to a skill, so the total rises by one, while the log still gets
// all five in the order sent.
TEST_F(SkillSceneTest, UnknownIdsRaiseNothingButAreStillAnnounced) {
    for (const int id : {5, 0, 8, -1, 2}) {
        Raise(id);
    }
    EXPECT_EQ(skills->GetSkillTotalLv(), 1);
    EXPECT_EQ(skills->GetSkillLv(2), 1);
    EXPECT_THAT(uiLog->ids, ElementsAre(5, 0, 8, -1, 2));
}

TEST_F(SkillSceneTest, TitanLevelsTakeTheTitanRow) {
    // Two raises, so the expected numbers are those of level 2.
    Raise(6, 2);
    const DashTitanSkill& titan = skills->dashTitanSkill;
    EXPECT_FLOAT_EQ(titan.skillData()->baseDamage, 35.f);
    EXPECT_FLOAT_EQ(titan.size, 1.75f);
    EXPECT_FLOAT_EQ(titan.speed, 13.f);
    EXPECT_FLOAT_EQ(titan.interval, 7.f);
    EXPECT_FLOAT_EQ(titan.skillData()->durTime, 2.75f);
    skills->ResetLevel();
    EXPECT_EQ(titan.lv(), 0);
    EXPECT_EQ(titan.interval, 0.f);
}

TEST_F(SkillSceneTest, ResetLevelClearsEveryLevelAndItsValues) {
    for (const int id : {1, 2, 3, 4, 6, 7}) {
        // Skill 3 stops at level 1, its maximum; the others reach 2, so there is something to
        // clear everywhere.
        Raise(id, 2);
    }
    skills->ResetLevel();
    EXPECT_EQ(skills->GetSkillTotalLv(), 0);
    EXPECT_EQ(skills->ricochetSkill.hitTimes, 0);
    EXPECT_EQ(skills->multiShootSkill.count, 0);
    EXPECT_EQ(skills->knockbackSkill.knockbackNum, 0);
    EXPECT_EQ(skills->shieldSkill.activeTime, 0.f);
    EXPECT_FALSE(skills->CanTrace());
}

TEST_F(SkillSceneTest, KeySkillLevelCountsMultiShotUpToThree) {
    const std::pair<int, int> cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {5, 4}};
    for (const auto& [lv, key] : cases) {
        // Writes the level straight into the data, past the cap that raising obeys, so that 5 can
        // be tried. The result is one more than the level, with the level counted up to 3: 2 gives
        // 3, and 5 gives 4.
        skills->multiShootSkill.skillData()->lv = lv;
        EXPECT_EQ(skills->GetKeySkillTotalLv(), key) << lv;
    }
}

TEST_F(SkillSceneTest, TracingNeedsAHomingLevelAndNoDisable) {
    EXPECT_FALSE(skills->CanTrace());
    Raise(3);
    EXPECT_TRUE(skills->CanTrace());
    // The switch wins over the level, which is still 1 here.
    skills->disableTrace = true;
    EXPECT_FALSE(skills->CanTrace());
    skills->bossTimeTrace = true;
    skills->ClearBossTimeTrace();
    EXPECT_FALSE(skills->bossTimeTrace);
}

TEST_F(SkillSceneTest, RandomSkillIsUniformAmongThoseBelowTheirMaximum) {
    MaxAllBut({2, 4, 6, 7});
    std::map<int, int> counts;
    constexpr int kDraws = 8000;
    for (int i = 0; i < kDraws; ++i) {
        ++counts[skills->RandomGetTheSkill()];
    }
    // Must come before the lookups below, since operator[] would add a missing id to the map with
    // a count of 0.
    ASSERT_EQ(counts.size(), 4u);
    for (const int id : {2, 4, 6, 7}) {
        // 8000 draws over four skills give 2000 each, with 200 allowed either way; the standard
        // deviation is about 39.
        EXPECT_NEAR(counts[id], kDraws / 4, kDraws / 4 / 10) << id;
    }
    std::set<int> withoutFour;
    for (int i = 0; i < 400; ++i) {
        // The argument is an id to leave out, although skill 4 is still below its maximum.
        withoutFour.insert(skills->RandomGetTheSkill(4));
    }
    EXPECT_EQ(withoutFour, (std::set<int>{2, 6, 7}));
}

TEST_F(SkillSceneTest, RandomSkillIsNoneWhenEverySkillIsAtItsMaximum) {
    MaxAllBut({});
    EXPECT_EQ(skills->RandomGetTheSkill(), SkillManager::kNoSkill);
    EXPECT_EQ(skills->RandomGetTheSkill(3), SkillManager::kNoSkill);
    EXPECT_THAT(skills->RandomGetThreeSkill(), ElementsAre(-1, -1, -1));
}

TEST_F(SkillSceneTest, ThreeChoicesFromThreeOrFewerAreThoseInListOrderPadded) {
    const std::vector<std::pair<std::vector<int>, std::vector<int>>> cases = {
        {{7, 4}, {4, 7, -1}},
        {{6}, {6, -1, -1}},
        {{7, 3, 1}, {1, 3, 7}},
    };
    for (const auto& [open, expected] : cases) {
        // Levels carry over between cases, so without this the skills maxed in the previous case
        // would stay closed.
        skills->ResetLevel();
        MaxAllBut(open);
        // With three or fewer open skills nothing is left to chance, so repeated calls must give
        // the same list: 7 and 4 open always give 4, 7, -1.
        for (int draw = 0; draw < 20; ++draw) {
            EXPECT_THAT(skills->RandomGetThreeSkill(), ElementsAreArray(expected));
        }
    }
}

TEST_F(SkillSceneTest, ThreeChoicesFromFourOrMoreAreDistinctDrawsInDrawOrder) {
    MaxAllBut({1, 2, 6, 7});
    std::map<int, int> firsts;
    bool unsorted = false;
    for (int draw = 0; draw < 2000; ++draw) {
        const std::vector<int> picks = skills->RandomGetThreeSkill();
        ASSERT_EQ(picks.size(), 3u);
        EXPECT_EQ(std::set<int>(picks.begin(), picks.end()).size(), 3u);
        for (const int id : picks) {
            EXPECT_TRUE(id == 1 || id == 2 || id == 6 || id == 7) << id;
        }
        // One draw out of ascending order is enough to show that the picks are not sorted.
        unsorted = unsorted || !std::is_sorted(picks.begin(), picks.end());
        ++firsts[picks[0]];
    }
    EXPECT_TRUE(unsorted);
    for (const int id : {1, 2, 6, 7}) {
        // Each of the four should come first in about a quarter of the 2000 draws: 500, with 75
        // allowed either way, nearly four standard deviations.
        EXPECT_NEAR(firsts[id], 500, 75) << id;
    }
}

TEST_F(SkillSceneTest, SplitShotLevelsTakeTheSplitShotRowUpToThree) {
    // This skill stands alone, outside the manager's list, so the test constructs and levels it by
    // direct calls.
    SplitShootSkill split;
    split.Construct();
    ASSERT_NE(split.skillData(), nullptr);
    EXPECT_EQ(split.skillData()->name, "SplitShoot");
    const int splits[] = {2, 3, 4, 4};  // the Bullet column of levels 1 to 3, then capped
    for (const int expected : splits) {
        split.LevelUp();
        EXPECT_EQ(split.splitTime, expected);
    }
    EXPECT_TRUE(split.isMaxLv());
    split.ResetLevel();
    EXPECT_EQ(split.splitTime, 0);
}

TEST_F(SkillSceneTest, DeveloperCountersRaiseEachSkillCappedAtItsMaximum) {
    // The counters go by place to ids 1, 2, 3 and 4; the 9 for skill 2 is cut to 3, and ids beyond
    // the array stay at 0.
    const int counts[] = {2, 9, 0, 1};
    skills->InitSkillLv(counts);
    EXPECT_EQ(skills->GetSkillLv(1), 2);
    EXPECT_EQ(skills->GetSkillLv(2), 3);
    EXPECT_EQ(skills->GetSkillLv(3), 0);
    EXPECT_EQ(skills->GetSkillLv(4), 1);
    EXPECT_EQ(skills->GetSkillLv(6), 0);
}

TEST_F(SkillSceneTest, ASecondCopyRemovesItself) {
    runtime.CreateGameObject("SkillManager").AddComponent<SkillManager>();
    // The copy needs a frame to be gone; after it the first manager must be the sole one found.
    Frames(1);
    std::vector<SkillManager*> all;
    runtime.FindObjectsOfType(all, true);
    EXPECT_THAT(all, ElementsAre(skills));
    EXPECT_EQ(runtime.FindObjectOfType<SkillsParticipant>(), skills);
}

TEST_F(SkillSceneTest, ASceneReloadKeepsTheManagerAndStartsTheNextRunFromZero) {
    Raise(2, 2);
    Raise(4);
    skills->bossTimeTrace = true;
    skills->shieldSkill.timePass = 3.f;
    manager->NextLevel("Lobby");
    // Gives the reload several frames to finish before the state is read.
    Frames(8);
    EXPECT_EQ(&SkillManager::Instance(), skills);
    EXPECT_EQ(skills->GetSkillTotalLv(), 0);
    EXPECT_EQ(skills->multiShootSkill.count, 0);
    EXPECT_EQ(skills->shieldSkill.timePass, 0.f);
    EXPECT_FALSE(skills->bossTimeTrace);
    Raise(1);
    EXPECT_EQ(skills->GetSkillLv(1), 1);  // still listening
}

}  // namespace skill_manager_test
}  // namespace game::test
