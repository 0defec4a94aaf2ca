/*
 * Exercises the static game state: loading from PlayerPrefs, gold spending and its analytics,
 * upgrade prices, skin fragments, run resets and shuffling. That state outlives a single test, so
 * the fixture clears the analytics record and the daily spending before each one. Loading tests
 * write PlayerPrefs before InitDefault, because that call brings the stored values into the
 * fields. The last two tests read fixed tables and need no fixture.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/io/PlayerPrefs.h"
#include "game/data/GameData.h"
#include "game/data/StoredKeys.h"
#include "game/services/Analytics.h"

namespace game {
namespace game_data_test {

using engine::PlayerPrefs;

class GameDataTest : public testing::Test {
protected:
    void SetUp() override {
        Analytics::ResetForTests();
        GameData::DailyGoldCost = 0;
    }
    engine::Runtime runtime;
};

TEST_F(GameDataTest, FreshInstallDefaults) {
    GameData::InitDefault();
    EXPECT_EQ(GameData::Level, 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("Level"));  // nothing written on a fresh install
    EXPECT_EQ(GameData::Gold(), 0);
    EXPECT_TRUE(GameData::IsSound);
    EXPECT_TRUE(GameData::IsVbOn);
    EXPECT_FALSE(GameData::TraceTutorial);
    EXPECT_EQ(GameData::TutorialPro, 1);
    EXPECT_EQ(GameData::SoldierMaxNum, 33);
    EXPECT_EQ(GameData::OfflineMaxS, 14400);
    EXPECT_EQ(GameData::curQuestProType, "PlayAGame");
    EXPECT_EQ(GameData::LevelUpNeedExp, 10);
    EXPECT_EQ(GameData::AddReduceRate, 80);
    EXPECT_EQ(Analytics::eventCount(), 0);
}

TEST_F(GameDataTest, StoredValuesLoadAndAStoredZeroLevelIsMended) {
    // A level of 0 is below the lowest valid level, so InitDefault must raise it to 1 and also
    // write the 1 back to PlayerPrefs.
    PlayerPrefs::SetInt("Level", 0);
    PlayerPrefs::SetInt("GameGold", 750);
    PlayerPrefs::SetInt("OfflineLv", 2);
    PlayerPrefs::SetInt("IsSound", 0);
    PlayerPrefs::SetInt("CampGold", 90);
    PlayerPrefs::SetString("QuestType", "KillEnemy");
    GameData::InitDefault();
    EXPECT_EQ(GameData::Level, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 1);
    EXPECT_EQ(GameData::InfinityLevel, 1);
    EXPECT_EQ(GameData::Gold(), 750);
    // Each offline level adds an hour to the base of 14400 seconds, so level 2 gives 21600.
    EXPECT_EQ(GameData::OfflineMaxS, 2 * 3600 + 14400);
    EXPECT_FALSE(GameData::IsSound);
    EXPECT_EQ(GameData::CampGold, 90);
    EXPECT_EQ(GameData::curQuestProType, "KillEnemy");
}

TEST_F(GameDataTest, SpendingIsBookedAndReportedByThreshold) {
    GameData::SetGold(5000);
    EXPECT_EQ(GameData::DailyGoldCost, 0);  // raising books nothing
    // Going from 5000 to 3800 books 1200, enough for the first reported event.
    GameData::SetGold(3800);
    EXPECT_EQ(GameData::DailyGoldCost, 1200);
    EXPECT_EQ(Analytics::lastEventId(), 80);
    GameData::SetGold(20000);
    // The raise to 20000 leaves the total alone; the drop to 11000 adds 9000 to the 1200 already
    // booked.
    GameData::SetGold(11000);
    EXPECT_EQ(GameData::DailyGoldCost, 10200);
    EXPECT_EQ(Analytics::lastEventId(), 82);
    // Only the 11000 actually held counts as spent, not 11050, so the total becomes 21200.
    GameData::SetGold(-50);  // gold never goes below 0: what was left is spent
    EXPECT_EQ(GameData::Gold(), 0);
    EXPECT_EQ(GameData::DailyGoldCost, 21200);
    const int events = Analytics::eventCount();
    // With the gold already at 0, neither call spends anything, so the total and the event count
    // must both stay put.
    GameData::SetGold(0);
    GameData::SetGold(-1);
    EXPECT_EQ(GameData::DailyGoldCost, 21200);
    EXPECT_EQ(Analytics::eventCount(), events);
}

TEST_F(GameDataTest, SmallSpendingBelowFirstThresholdReportsNothing) {
    GameData::SetGold(1000);
    GameData::SetGold(1);
    EXPECT_EQ(GameData::DailyGoldCost, 999);
    EXPECT_EQ(Analytics::eventCount(), 0);
}

struct CostCase {
    // type picks which of the three levels sets the price; expected is the resulting cost.
    int type, power, speed, soldier, expected;
};

class CalLvCostTest : public GameDataTest, public testing::WithParamInterface<CostCase> {};

TEST_P(CalLvCostTest, PriceOfTheNextUpgrade) {
    const CostCase c = GetParam();
    // All three levels are set each time, so a price taken from the wrong one shows up.
    GameData::PowerLv = c.power;
    GameData::SpeedLv = c.speed;
    GameData::SoldierLv = c.soldier;
    EXPECT_EQ(GameData::CalLvCost(c.type), c.expected);
}

// Types 0 and 1 cost 200 at level 0 and 400 times the level after that, so level 3 costs 1200.
// Type 2 costs 500 at level 0 and then 500 * 2^level + 500, so level 3 costs 4500. An unknown type
// costs 0 whatever the levels are.
INSTANTIATE_TEST_SUITE_P(Cases, CalLvCostTest,
                         testing::Values(CostCase{0, 0, 0, 0, 200}, CostCase{0, 3, 0, 0, 1200},
                                         CostCase{1, 0, 0, 0, 200}, CostCase{1, 0, 5, 0, 2000},
                                         CostCase{2, 0, 0, 0, 500}, CostCase{2, 0, 0, 1, 1500},
                                         CostCase{2, 0, 0, 2, 2500}, CostCase{2, 0, 0, 3, 4500},
                                         CostCase{2, 0, 0, 4, 8500}, CostCase{5, 9, 9, 9, 0}));

TEST_F(GameDataTest, SkinTypeMappingClampsIds) {
    // An id that is too low gives the same pair as id 2, and one that is too high ends at the last
    // pair, (2, 2).
    EXPECT_EQ(GameData::GetTypeById(0), std::make_pair(0, 1));
    EXPECT_EQ(GameData::GetTypeById(2), std::make_pair(0, 1));
    EXPECT_EQ(GameData::GetTypeById(5), std::make_pair(1, 2));
    EXPECT_EQ(GameData::GetTypeById(20), std::make_pair(2, 2));
}

TEST_F(GameDataTest, FragmentThresholdsPerType) {
    GameData::CurSelectType = 0;
    GameData::CurSelectIndex = 0;
    EXPECT_TRUE(GameData::IsEnoughFrag());  // the default skin
    GameData::CurSelectType = 2;
    GameData::CurSelectIndex = 1;
    // The key is built from type and index. Type 2 needs 60 fragments, so 59 is the last count
    // that is refused.
    PlayerPrefs::SetInt("SkinFrag_2_1", 59);
    EXPECT_FALSE(GameData::IsEnoughFrag());
    PlayerPrefs::SetInt("SkinFrag_2_1", 60);
    EXPECT_TRUE(GameData::IsEnoughFrag());
    EXPECT_TRUE(GameData::IsEnoughFrag(7));  // id 7 is (2, 1)
    PlayerPrefs::SetInt("SkinFrag_0_1", 19);
    // Id 2 maps to (0, 1), which has 19 fragments. The selected skin (2, 1) has its 60, so the
    // refusal shows that an id passed in takes precedence over the selection.
    EXPECT_FALSE(GameData::IsEnoughFrag(2));
    GameData::CurSelectType = 3;
    EXPECT_FALSE(GameData::IsEnoughFrag());
}

TEST_F(GameDataTest, LvResetClearsRunCountersOnly) {
    GameData::Level = 7;
    GameData::LevelGold = 245;
    GameData::KillEnemy = 3;
    GameData::BossNum = 2;
    GameData::WpDmg = 4;
    GameData::AddReduceRate = 30;
    // The level and its gold must survive, while the counters return to their starting values,
    // which for BossNum is 1 and for AddReduceRate is 80 rather than 0.
    GameData::LvReset();
    EXPECT_EQ(GameData::Level, 7);
    EXPECT_EQ(GameData::LevelGold, 245);
    EXPECT_EQ(GameData::KillEnemy, 0);
    EXPECT_EQ(GameData::BossNum, 1);
    EXPECT_EQ(GameData::WpDmg, 0);
    EXPECT_EQ(GameData::AddReduceRate, 80);
    EXPECT_FALSE(PlayerPrefs::HasKey("Level"));
}

TEST_F(GameDataTest, RandomSortIsASeededPermutation) {
    std::vector<glm::vec3> points;
    for (int i = 0; i < 10; ++i) {
        points.emplace_back(static_cast<float>(i), 0.f, 0.f);
    }
    auto shuffled = points;
    // The generator is seeded again before the second shuffle, because the first one has already
    // advanced it.
    engine::Random::InitState(5);
    GameData::RandomSort(shuffled);
    auto again = points;
    engine::Random::InitState(5);
    GameData::RandomSort(again);
    EXPECT_EQ(shuffled, again);
    EXPECT_NE(shuffled, points);
    // Sorting by x restores the input only if no point was lost or repeated; the x values are
    // distinct, so the order is unambiguous.
    std::sort(shuffled.begin(), shuffled.end(), [](auto& a, auto& b) { return a.x < b.x; });
    EXPECT_EQ(shuffled, points);
}

TEST(GameDataTables, FormationsHaveTheirExactShapes) {
    ASSERT_EQ(GameData::Pos.size(), 32u);
    ASSERT_EQ(GameData::BossTimePos.size(), 32u);
    EXPECT_EQ(GameData::Pos.front(), glm::vec3(-5, 0, -2));
    EXPECT_EQ(GameData::Pos.back(), glm::vec3(5, 0, -10));
    EXPECT_EQ(GameData::BossTimePos[1], glm::vec3(0.7f, 0, -0.05f));
    EXPECT_EQ(GameData::BossTimePos.back(), glm::vec3(4.9f, 0, -4.1f));
}

TEST(StoredKeysTable, NamesAreUniqueAndDefaultsMatchTheRecord) {
    for (std::size_t i = 0; i < kStoredKeys.size(); ++i) {
        // Starting j after i compares each pair of names once and avoids comparing an entry with
        // itself.
        for (std::size_t j = i + 1; j < kStoredKeys.size(); ++j) {
            EXPECT_NE(kStoredKeys[i].name, kStoredKeys[j].name);
        }
    }
    EXPECT_EQ(FindStoredKey("Level")->intDefault, 1);
    EXPECT_EQ(FindStoredKey("SoldierMaxNum")->intDefault, 33);
    EXPECT_EQ(FindStoredKey("QuestType")->textDefault, "PlayAGame");
    EXPECT_EQ(FindStoredKey("Nope"), nullptr);
}

}  // namespace game_data_test
}  // namespace game
