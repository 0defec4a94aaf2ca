/*
 * Pins down the arithmetic of a unit's hit point record and the two ways of filling it, from an
 * enemy table row or with the fixed boss values. The record keeps a maximum and a current value,
 * and the cases show which calls move one or both and that results below zero become zero. Both
 * setup calls take an optional hit point override that counts only when it is positive.
 */
#include "game/squad/CharacterData.h"

#include <functional>

#include <gtest/gtest.h>

#include "game/data/ExcelData/Monster.h"
#include "game/data/TableTestRows.h"

namespace game {
namespace character_data_test {

TEST(CharacterDataTest, NewRecordHasOneHitPointAndOneDamage) {
    const CharacterData data(true);
    EXPECT_EQ(data.MaxHp(), 1);
    EXPECT_EQ(data.CurHp(), 1);
    EXPECT_EQ(data.damage, 1);
    EXPECT_TRUE(data.isPlayerTeam);
}

TEST(CharacterDataTest, HitPointsNeverGoBelowZero) {
    struct Case {
        const char* name;
        std::function<void(CharacterData&)> change;
        int maxHp;
        int curHp;
    };
    // Each case starts from 10 / 6.
    const Case cases[] = {
        {"add max", [](CharacterData& d) { d.AddMaxHp(5); }, 15, 11},
        {"remove max", [](CharacterData& d) { d.AddMaxHp(-8); }, 2, 0},
        {"heal", [](CharacterData& d) { d.UpdateHp(3); }, 10, 9},
        {"overkill", [](CharacterData& d) { d.UpdateHp(-40); }, 10, 0},
        {"change", [](CharacterData& d) { d.ChangeHp(4); }, 4, 4},
        {"change negative", [](CharacterData& d) { d.ChangeHp(-4); }, 0, 0},
        {"kill", [](CharacterData& d) { d.Kill(); }, 10, 0},
        {"set negative", [](CharacterData& d) { d.SetCurHp(-1); }, 10, 0},
    };
    for (const Case& c : cases) {
        // A fresh record per case keeps one change from feeding into the next.
        CharacterData data;
        data.SetMaxHp(10);
        data.SetCurHp(6);
        c.change(data);
        EXPECT_EQ(data.MaxHp(), c.maxHp) << c.name;
        EXPECT_EQ(data.CurHp(), c.curHp) << c.name;
    }
}

// 8 - 2 leaves 6 of 8, or 0.75. With a maximum of 0 the share is defined as 0, so callers such as
// a health bar get a usable number instead of the result of 0 / 0.
TEST(CharacterDataTest, PercentIsZeroWithoutMaximum) {
    CharacterData data;
    data.ChangeHp(8);
    data.UpdateHp(-2);
    EXPECT_FLOAT_EQ(data.GetThePercent(), 0.75f);
    data.ChangeHp(0);
    EXPECT_FLOAT_EQ(data.GetThePercent(), 0.f);
}

TEST(CharacterDataTest, TableRowFillsTheRecordAndAPositiveChangeReplacesItsHitPoints) {
    const auto rows = test::RowsFromJson<ExcelData::Enemy>(nlohmann::json::parse(R"([
        {"Id": 3, "Name": "Brute", "Attack": 4, "AttackType": 2, "HP": 30, "Speed": 1.5,
         "Colour": "red", "Size": 2, "Experience": 7, "CoinProbability": 0.25,
         "BoxProbability": 0.05}])"));
    ASSERT_EQ(rows.size(), 1u);
    // An override of 0 or -5 keeps the row's 30 hit points, while 12 replaces both maximum and
    // current. The other fields come from the row in each case.
    for (const auto& [changeHp, hp] : {std::pair{0, 30}, {-5, 30}, {12, 12}}) {
        CharacterData data;
        data.SetupData(rows[0], changeHp);
        EXPECT_EQ(data.MaxHp(), hp) << changeHp;
        EXPECT_EQ(data.CurHp(), hp) << changeHp;
        EXPECT_EQ(data.Name, "Brute");
        EXPECT_EQ(data.damage, 4);
        EXPECT_EQ(data.attackType, 2);
        EXPECT_FLOAT_EQ(data.moveSpeed, 1.5f);
        EXPECT_EQ(data.colorStr, "red");
        EXPECT_EQ(data.size, 2);
        EXPECT_EQ(data.exp, 7);
        EXPECT_FLOAT_EQ(data.dropPCoin, 0.25f);
        EXPECT_FLOAT_EQ(data.dropRBox, 0.05f);
    }
}

TEST(CharacterDataTest, BossRecordDefaultsToAHundredHitPoints) {
    for (const auto& [changeHp, hp] : {std::pair{-1, 100}, {0, 100}, {250, 250}}) {
        CharacterData data;
        // Values that differ from the boss defaults, so the checks below prove that the setup
        // overwrites damage and size with 1 instead of leaving them.
        data.damage = 9;
        data.size = 4;
        data.SetupBossData(changeHp);
        EXPECT_EQ(data.CurHp(), hp);
        EXPECT_EQ(data.MaxHp(), hp);
        EXPECT_EQ(data.Name, "Boss");
        EXPECT_EQ(data.damage, 1);
        EXPECT_EQ(data.attackType, 0);
        EXPECT_EQ(data.size, 1);
    }
}

}  // namespace character_data_test
}  // namespace game
