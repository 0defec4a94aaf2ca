/*
 * Checks how setting up a unit from a table row or as a boss changes its hit points, its scale and
 * its height above the road. The setup works on the transform the unit already has, so each case
 * places a fresh object first and then compares it with the result.
 */
#include <gtest/gtest.h>

#include "UnitScene.h"
#include "game/data/ExcelData/Monster.h"
#include "game/data/TableTestRows.h"

namespace game::test {
namespace character_setup_test {

using CharacterSetupTest = UnitScene;

// Only the size varies. The row goes through the same JSON reader as a whole table, wrapped in an
// array of one.
ExcelData::Enemy RowOfSize(int size) {
    nlohmann::json row = nlohmann::json::parse(R"({"Id": 1, "Name": "Grunt", "Attack": 1,
        "AttackType": 0, "HP": 12, "Speed": 1, "Colour": "red", "Experience": 3,
        "CoinProbability": 0, "BoxProbability": 0})");
    row["Size"] = size;
    return RowsFromJson<ExcelData::Enemy>(nlohmann::json::array({row}))[0];
}

TEST_F(CharacterSetupTest, TableSetupScalesBossesAndLargeEnemies) {
    struct Case {
        bool boss;
        int size;
        glm::vec3 scale;
        float raise;
    };
    // Units start at scale 0.5 and local height 1.
    const Case cases[] = {
        {true, 8, glm::vec3(4.f), 0.f},
        {true, 3, glm::vec3(6.f), 0.f},
        {false, 3, glm::vec3(1.5f), 0.492f},
        {false, 1, glm::vec3(0.5f), 0.f},
    };
    for (const Case& c : cases) {
        engine::GameObject& root = runtime.CreateGameObject("Enemy");
        root.transform().SetLocalScale(glm::vec3(0.5f));
        root.transform().SetLocalPosition({0.f, 1.f, 4.f});
        CharacterState* const unit = root.AddComponent<CharacterState>();
        // An override of 0 keeps the 12 hit points from the row.
        unit->SetupData(RowOfSize(c.size), c.boss, 0);
        EXPECT_EQ(unit->characterData.CurHp(), 12);
        EXPECT_EQ(unit->characterData.exp, 3);
        const glm::vec3 scale = root.transform().localScale();
        EXPECT_NEAR(scale.x, c.scale.x, 1e-5f) << c.boss << " " << c.size;
        EXPECT_NEAR(scale.z, c.scale.z, 1e-5f) << c.boss << " " << c.size;
        EXPECT_NEAR(root.transform().localPosition().y, 1.f + c.raise, 1e-5f)
            << c.boss << " " << c.size;
    }
}

TEST_F(CharacterSetupTest, BossSetupGivesAHundredHitPointsAtScaleFive) {
    CharacterState& boss = MakeEnemy("Boss", 1, true);
    // -1 asks for the default of 100 in place of the single point the enemy was made with.
    boss.SetupBossData(-1);
    EXPECT_EQ(boss.characterData.CurHp(), 100);
    EXPECT_EQ(boss.transform().localScale(), glm::vec3(5.f));
}

}  // namespace character_setup_test
}  // namespace game::test
