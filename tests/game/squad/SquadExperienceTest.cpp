/*
 * Checks how experience turns into player levels. A table of cases sets the requirement, adds
 * experience in one call and compares level, remainder, next requirement and progress, while a
 * listener counts the level-up broadcasts. A last test shows that levels still rise after the
 * squad has died, but silently.
 */
#include <gtest/gtest.h>

#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "tests/game/squad/SquadFixture.h"

namespace game::test {
namespace squad_experience_test {

class LevelUpCounter : public engine::Component {
public:
    int count = 0;
    void Awake() override {
        Messenger::AddListener(GameDefine::Listener::LevelUp, this, &LevelUpCounter::Count);
    }
    void OnDestroy() override {
        Messenger::RemoveListener(GameDefine::Listener::LevelUp, this, &LevelUpCounter::Count);
    }

private:
    void Count() { ++count; }
};

struct ExpCase {
    int need;
    int exp;
    int level;     // PlayerLevel after, from 1
    int left;      // playerExp after
    int nextNeed;  // LevelUpNeedExp after
};

class SquadExperience : public SquadTest, public testing::WithParamInterface<ExpCase> {
protected:
    void SetUp() override {
        SquadTest::SetUp();
        counter = runtime.CreateGameObject("Counter").AddComponent<LevelUpCounter>();
    }
    LevelUpCounter* counter = nullptr;
};

TEST_P(SquadExperience, LevelsPaidForWithTheRequirementInForce) {
    const ExpCase& c = GetParam();
    // Replaces the fixture's requirement, and must come before the experience is added.
    GameData::LevelUpNeedExp = c.need;
    squad->SetPlayerExp(c.exp);
    EXPECT_EQ(GameData::PlayerLevel, c.level);
    EXPECT_EQ(squad->playerExp(), c.left);
    EXPECT_EQ(GameData::LevelUpNeedExp, c.nextNeed);
    // Levels start at 1 and are announced one by one, so reaching level 3 takes two broadcasts.
    EXPECT_EQ(counter->count, c.level - 1);
    EXPECT_FLOAT_EQ(squad->GetTheExpPro(),
                    static_cast<float>(c.left) / static_cast<float>(c.nextNeed));
}

// The requirement is fixed for the whole call: 25 at 10 pays for two levels and leaves 5. Only
// then is the next one worked out; the values fit 5 * (level * level + 1), so level 3 needs 50 and
// level 11 needs 610. With a requirement of 0, level 1 costs 10, and 12 leaves 2.
INSTANTIATE_TEST_SUITE_P(Table, SquadExperience,
                         testing::Values(ExpCase{10, 9, 1, 9, 10},   // short of a level
                                         ExpCase{10, 10, 2, 0, 25},  // exactly one
                                         ExpCase{10, 25, 3, 5, 50},  // two at 10 each
                                         ExpCase{10, 100, 11, 0, 610},
                                         // A requirement of nothing falls back to the formula.
                                         ExpCase{0, 12, 2, 2, 25}));

TEST_F(SquadExperience, NoLevelUpBroadcastOnceTheSquadIsGone) {
    SetState(GameState::gameRunning);
    // A fresh squad has one point, so losing it leaves nobody.
    squad->PlayerHpUpdate(-1, false, false);
    ASSERT_EQ(squad->playerTeamHp(), 0);
    squad->SetPlayerExp(25);
    // 25 at 10 a level still pays for two levels, yet the counter stays at 0.
    EXPECT_EQ(GameData::PlayerLevel, 3);
    EXPECT_EQ(counter->count, 0);
}

}  // namespace squad_experience_test
}  // namespace game::test
