// Every stored number is brought into its key's range when it is read, and the formulas fed by
// stored values never wrap.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/io/PlayerPrefs.h"
#include "game/data/GameData.h"
#include "game/data/SafeMath.h"
#include "game/data/StoredKeys.h"
#include "game/data/StoredValues.h"

namespace game {
namespace stored_ranges_test {

using engine::PlayerPrefs;

// Gold is static and outlives a test, so it is zeroed on both sides of each one to keep a balance
// from leaking into the next.
class StoredRangesTest : public testing::Test {
protected:
    void SetUp() override { GameData::SetGold(0); }
    void TearDown() override { GameData::SetGold(0); }
    engine::Runtime runtime;
};

// The stored value of a key and what the game reads it as.
struct StoredCase {
    const char* key;
    // The raw value written to PlayerPrefs, which may lie far outside the key's range.
    int stored;
    // What ReadStoredInt must return for it.
    int read;
};

TEST_F(StoredRangesTest, EveryStoredNumberIsReadInsideItsRange) {
    // Cases pair values beyond a limit with values inside it, which must come back unchanged. Keys
    // with a numbered suffix follow the rule of their family: SkinFrag_1_2 is raised to 0 but has
    // no lower ceiling than INT_MAX, and SkinOwn_2_0 is held to 0 or 1. A key the game doesn't
    // know passes through, so -7 stays -7.
    const StoredCase cases[] = {
        {"Level", -5, 1},
        {"Level", 0, 1},
        {"Level", 40, 40},
        {"Level", INT_MAX, stored_range::kMaxLevel},
        {"GameGold", -100, 0},
        {"GameGold", INT_MAX, stored_range::kMaxGold},
        {"SpeedLv", 1000, stored_range::kMaxUpgradeLevel},
        {"SpeedLv", INT_MAX, stored_range::kMaxUpgradeLevel},
        {"SpeedLv", 12, 12},
        {"PowerLv", INT_MIN, 0},
        {"SoldierLv", 23, 23},
        {"SoldierLv", 5000, stored_range::kMaxUpgradeLevel},
        {"OfflineLv", INT_MAX, stored_range::kMaxUpgradeLevel},
        {"SoldierMaxNum", -1, 0},
        {"TutorialPro", 99, 8},
        {"IsSound", 7, 1},
        {"SkinSelectType", 9, 2},
        {"SkinSelectIndex", -3, 0},
        {"Food", -20, 0},
        {"ChestHoursGearSave", 48, 12},
        {"OnlineTime", -1, 0},
        {"SkinFrag_1_2", -4, 0},
        {"SkinFrag_1_2", INT_MAX, INT_MAX},
        {"SkinOwn_2_0", 5, 1},
        {"DailyEvent_7", -1, 0},
        {"SomeKeyOfAnotherSystem", -7, -7},
    };
    for (const StoredCase& c : cases) {
        // Several cases share a key; each write replaces the previous value, so their order
        // doesn't matter.
        PlayerPrefs::SetInt(c.key, c.stored);
        EXPECT_EQ(ReadStoredInt(c.key), c.read) << c.key << " = " << c.stored;
    }
}

TEST_F(StoredRangesTest, EveryIntKeyHasARangeHoldingItsDefault) {
    for (const StoredKey& key : kStoredKeys) {
        // Text keys have no numeric range to check.
        if (key.kind != StoredKey::Kind::kInt) {
            continue;
        }
        EXPECT_LE(key.minValue, key.intDefault) << key.name;
        EXPECT_GE(key.maxValue, key.intDefault) << key.name;
        // INT_MIN as the lower limit would mean that no limit was given. The upper limit may be
        // INT_MAX, as it is for fragments.
        EXPECT_NE(key.minValue, INT_MIN) << key.name << " has no lower bound";
    }
}

TEST_F(StoredRangesTest, StartUpBringsHostileProgressIntoRange) {
    PlayerPrefs::SetInt("Level", -3);
    PlayerPrefs::SetInt("GameGold", INT_MAX);
    PlayerPrefs::SetInt("SpeedLv", INT_MAX);
    PlayerPrefs::SetInt("SoldierLv", 23);
    PlayerPrefs::SetInt("OfflineLv", INT_MAX);
    GameData::InitDefault();
    EXPECT_EQ(GameData::Level, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Level"), 1) << "the mended level is written back";
    EXPECT_EQ(GameData::Gold(), stored_range::kMaxGold);
    EXPECT_EQ(GameData::SpeedLv, stored_range::kMaxUpgradeLevel);
    // The offline time is computed from the limited level; multiplying the stored INT_MAX by 3600
    // would overflow an int.
    EXPECT_EQ(GameData::OfflineMaxS, stored_range::kMaxUpgradeLevel * 3600 + 14400);
    // A price that wrapped could turn negative and pay the player for an upgrade.
    EXPECT_GT(GameData::CalLvCost(1), 0);
}

TEST_F(StoredRangesTest, UpgradeCostsSaturateInsteadOfWrapping) {
    // Type 2 costs 500 * 2^level + 500 above level 0. Level 22 gives 2097152500, which still fits
    // an int; level 23 would give 4194304500, so the price stops at INT_MAX. Types 0 and 1 grow by
    // 400 a level and reach the limit far later.
    const struct {
        int type;
        int level;
        int cost;
    } cases[] = {
        {2, 0, 500},         {2, 1, 1500},     {2, 4, 8500},          {2, 21, 1048576500},
        {2, 22, 2097152500}, {2, 23, INT_MAX}, {2, 999, INT_MAX},     {0, 3, 1200},
        {0, 999, 399600},    {1, 0, 200},      {1, INT_MAX, INT_MAX}, {5, 10, 0},
    };
    for (const auto& c : cases) {
        GameData::PowerLv = GameData::SpeedLv = GameData::SoldierLv = c.level;
        EXPECT_EQ(GameData::CalLvCost(c.type), c.cost) << c.type << " at level " << c.level;
    }
    // The levels are static, so they are put back to 0 for the tests that follow.
    GameData::PowerLv = GameData::SpeedLv = GameData::SoldierLv = 0;
}

TEST_F(StoredRangesTest, GoldNeverWrapsOrGoesNegative) {
    GameData::SetGold(stored_range::kMaxGold - 10);
    // Adding INT_MAX to this balance in plain int arithmetic would overflow before any limit could
    // be applied.
    GameData::AddGold(INT_MAX);
    EXPECT_EQ(GameData::Gold(), stored_range::kMaxGold);
    // The cast comes before the multiplication because the product, about -8.6 billion, doesn't
    // fit an int.
    GameData::AddGold(-std::int64_t{INT_MAX} * 4);
    EXPECT_EQ(GameData::Gold(), 0);
    GameData::SetGold(INT_MAX);
    EXPECT_EQ(GameData::Gold(), stored_range::kMaxGold);
    GameData::AddGold(-5);
    EXPECT_EQ(GameData::Gold(), stored_range::kMaxGold - 5);
}

TEST(SafeMath, SaturatesAtTheIntRange) {
    EXPECT_EQ(SaturatingAdd(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(SaturatingAdd(INT_MIN, -1), INT_MIN);
    // The true product is 2^40, far above the int range.
    EXPECT_EQ(SaturatingMul(1 << 20, 1 << 20), INT_MAX);
    EXPECT_EQ(SaturatingMul(-(1 << 20), 1 << 20), INT_MIN);
    EXPECT_EQ(SaturateToInt(1e300), INT_MAX);
    EXPECT_EQ(SaturateToInt(-1e300), INT_MIN);
    // NaN has no nearest int, so 0 is the agreed result; the line after shows that fractions are
    // cut toward zero, not rounded down.
    EXPECT_EQ(SaturateToInt(std::nan("")), 0);
    EXPECT_EQ(SaturateToInt(-2.7), -2);
}

}  // namespace stored_ranges_test
}  // namespace game
