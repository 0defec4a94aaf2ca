/*
 * Fills one road segment over and over and checks what InitBySection and MoveToTop put on it:
 * gates, enemies, coins or a boss. The choice rests on shared state in GameData, chiefly the
 * level, the zero-based LevelSubIndex and, in infinity runs, a count of sections shown. Filling
 * can change these values, so the tests set them again before each fill. The gate draws are also
 * tested on their own, over many random samples, and the last tests cover skins, resets, pooling,
 * the enemy registry and the pause for the boss bullet.
 */
#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/EnemyManager.h"
#include "game/combat/SkillManager.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/data/ExcelData/Section.h"
#include "game/track/DoorCtrl.h"
#include "game/track/EnemyTool.h"
#include "game/track/RoadCtrl.h"
#include "game/track/RoadManager.h"
#include "tests/game/track/RoadTestSupport.h"

namespace game::test {
namespace road_ctrl_test {

// The two signs that enlarge the squad; the draws' other signs, \"-\" and \"÷\", reduce it.
bool Adds(const DoorType& type) {
    return type.sign == "+" || type.sign == "X";
}

class RoadCtrlTest : public RoadTest {
protected:
    // The segment becomes a child of the road manager, so its local z is its place along the road.
    // The assertions guard the later use of segment: after a fatal failure in SetUp, GoogleTest
    // does not run the test body.
    void SetUp() override {
        RoadTest::SetUp();
        const auto* prefab = engine::Resources::Load<engine::Prefab>("Test/Segment");
        ASSERT_NE(prefab, nullptr);
        segment = engine::Instantiate(*prefab, &RoadManager::Instance().transform())
                      .GetComponent<RoadCtrl>();
        ASSERT_NE(segment, nullptr);
    }

    // All four conditions must hold. A false result can come from just one of them, so it does not
    // by itself prove an ordinary section.
    bool ShowsBossSection() const {
        return segment->BossTimeObj->activeSelf() && segment->BossRoad->activeSelf() &&
               !segment->enemyCloneList.empty() && segment->doorCloneList.empty();
    }

    RoadCtrl* segment = nullptr;
};

TEST_F(RoadCtrlTest, FirstGateOfTheRoadAlwaysAdds) {
    GameData::AddReduceRate = 80;
    for (int draw = 0; draw < 300; ++draw) {
        // Cleared before each draw so that every one counts as the road's first; the draw itself
        // sets the flag again. At rate 80 a plain draw would reduce about one time in five, so 300
        // draws would expose a missing rule.
        RoadManager::Instance().firstAddDoor = false;
        const DoorType type = RoadCtrl::CalOneDoorType(false);
        EXPECT_TRUE(Adds(type)) << type.sign << type.num;
        EXPECT_TRUE(RoadManager::Instance().firstAddDoor);
    }
}

TEST_F(RoadCtrlTest, GateDrawsFollowTheBalanceRateAndNumberRanges) {
    struct Case {
        int rate;
        bool useAdd;
        double minAddShare;
        double maxAddShare;
    };
    // Whole draws from 1 to 100 fit these rows: all lie below 101 and none below 1. For rate 80
    // the draws 1 to 79 add, a share of 0.79, and the limits leave 0.05 on either side for chance.
    const Case cases[] = {
        {101, false, 1.0, 1.0},  // every draw is below the rate
        {1, false, 0.0, 0.0},    // none is
        {1, true, 1.0, 1.0},     // forced additions
        {80, false, 0.74, 0.84},
    };
    // Marks the first gate as already given. Otherwise one forced addition would spoil the row
    // that expects none.
    RoadManager::Instance().firstAddDoor = true;
    for (const Case& c : cases) {
        GameData::AddReduceRate = c.rate;
        int adds = 0;
        std::set<std::string> signs;
        constexpr int kDraws = 2000;
        for (int i = 0; i < kDraws; ++i) {
            const DoorType type = RoadCtrl::CalOneDoorType(c.useAdd);
            signs.insert(type.sign);
            adds += Adds(type) ? 1 : 0;
            if (type.sign == "+") {
                EXPECT_TRUE(type.num >= 1 && type.num <= 5) << type.num;
            } else if (type.sign == "X") {
                EXPECT_TRUE(type.num == 2 || type.num == 3) << type.num;
            } else if (type.sign == "-") {
                EXPECT_TRUE(type.num >= 1 && type.num <= 5) << type.num;
            } else {
                EXPECT_EQ(type.sign, "÷");
                EXPECT_TRUE(type.num == 2 || type.num == 3) << type.num;
            }
        }
        const double share = static_cast<double>(adds) / kDraws;
        EXPECT_GE(share, c.minAddShare) << c.rate;
        EXPECT_LE(share, c.maxAddShare) << c.rate;
        if (c.maxAddShare == 0.0) {
            // With additions ruled out, 2000 draws must still produce both reducing signs.
            EXPECT_EQ(signs, (std::set<std::string>{"-", "÷"}));
        }
    }
}

TEST_F(RoadCtrlTest, ReducingFirstGateOfAPairGetsAnAddingPartner) {
    RoadManager::Instance().firstAddDoor = true;
    // At this rate about 61 of 100 first gates reduce, so some 610 of the 1000 pairs reach the
    // check on the partner. The floor of 400 below makes sure that the check was really exercised.
    GameData::AddReduceRate = 40;
    int reducingPairs = 0;
    bool sawDivide = false;
    for (int i = 0; i < 1000; ++i) {
        const auto [first, second] = RoadCtrl::CalDoorPairTypes();
        if (!Adds(first)) {
            ++reducingPairs;
            sawDivide = sawDivide || first.sign == "÷";
            EXPECT_TRUE(Adds(second)) << first.sign << " then " << second.sign;
        }
    }
    EXPECT_GT(reducingPairs, 400);
    EXPECT_TRUE(sawDivide);
}

TEST_F(RoadCtrlTest, GeneratedGatesStandAtTheAnchorsOfTheSection) {
    GameData::Level = 1;
    GameData::AddReduceRate = 80;
    // The number and places of the gates vary from fill to fill, so one fill would not show the
    // limits of 1 and 3.
    for (int fill = 0; fill < 30; ++fill) {
        GameData::LevelSubIndex = 1;
        segment->InitBySection();
        ASSERT_GE(segment->doorCloneList.size(), 1u);
        ASSERT_LE(segment->doorCloneList.size(), 3u);
        // Holds each matched anchor once. Two gates on one anchor, or a gate away from all three,
        // leave the set smaller than the gate list.
        std::set<const engine::Transform*> anchors;
        for (const auto& door : segment->doorCloneList) {
            ASSERT_TRUE(door);
            EXPECT_EQ(door->transform().parent(), &segment->transform());
            for (const auto* anchor :
                 {segment->leftDoor.Get(), segment->leftDoor2.Get(), segment->rightDoor2.Get()}) {
                if (glm::distance(anchor->position(), door->transform().position()) < 1e-4f) {
                    anchors.insert(anchor);
                }
            }
            // Each gate carries the sub-index of the section it was made for.
            EXPECT_EQ(door->GetComponent<DoorCtrl>()->curRoadIndex, 1);
        }
        EXPECT_EQ(anchors.size(), segment->doorCloneList.size());  // one gate per anchor
        EXPECT_FALSE(segment->BossTimeObj->activeSelf());
    }
}

TEST_F(RoadCtrlTest, InfinityRunShowsABossEveryTenthSection) {
    struct Case {
        int countBefore;
        bool boss;
    };
    // The fill raises the count before testing it: 9 becomes 10 and shows a boss, while 10 becomes
    // 11 and shows an ordinary section.
    const Case cases[] = {{9, true}, {19, true}, {29, true}, {10, false}, {0, false}, {14, false}};
    manager->isInfinity = true;
    for (const Case& c : cases) {
        GameData::InfinityLevel = 1;
        GameData::LevelSubIndex = 1;
        GameData::InfinitySectionAddNum = c.countBefore;
        segment->InitBySection();
        EXPECT_EQ(GameData::InfinitySectionAddNum, c.countBefore + 1);
        EXPECT_EQ(ShowsBossSection(), c.boss) << c.countBefore;
        if (c.boss) {
            EXPECT_TRUE(segment->BossTimeObj->GetComponent<engine::BoxCollider>()->enabled());
            EXPECT_EQ(segment->enemyCloneList.size(), 1u);
        } else {
            // Gates on the segment confirm an ordinary section, which the false result above would
            // not settle alone.
            EXPECT_FALSE(segment->doorCloneList.empty());
        }
    }
}

TEST_F(RoadCtrlTest, LastSectionOfALevelIsTheBossSection) {
    GameData::Level = 1;  // sections 2, 1, 6, 5, 51
    // Sub-indices start at 0, so 4 picks the fifth and last section, number 51.
    GameData::LevelSubIndex = 4;
    segment->InitBySection();
    EXPECT_TRUE(ShowsBossSection());
    EXPECT_EQ(segment->curlevelSection->Id(), 51);
}

TEST_F(RoadCtrlTest, MovingToTheFrontAdvancesTheSection) {
    GameData::Level = 1;
    GameData::LevelSubIndex = 1;
    // The sub-index goes from 1 to 2 before the fill, so the segment shows the level's third
    // section, number 6.
    segment->MoveToTop(90.f);
    EXPECT_EQ(GameData::LevelSubIndex, 2);
    EXPECT_EQ(segment->curLevelSubIndex, 2);
    EXPECT_FLOAT_EQ(segment->transform().localPosition().z, 90.f);
    EXPECT_EQ(segment->curlevelSection->Id(), 6);
}

TEST_F(RoadCtrlTest, RunningPastTheLastSectionEndsANormalRoad) {
    GameData::Level = 1;
    GameData::LevelSubIndex = 4;
    segment->MoveToTop(90.f);
    EXPECT_EQ(GameData::LevelSubIndex, 4);
    EXPECT_TRUE(RoadManager::Instance().isEnd);
    // The step past sub-index 4 is refused as a whole: the segment stays where it was and the
    // index does not move.
    EXPECT_FLOAT_EQ(segment->transform().localPosition().z, 0.f);
}

TEST_F(RoadCtrlTest, RunningPastTheLastSectionGoesOnInAnInfinityRun) {
    manager->isInfinity = true;
    GameData::InfinityLevel = 1;
    GameData::LevelSubIndex = 4;
    GameData::InfinitySectionAddNum = 10;  // the boss section was just shown
    // Where a normal road would end, the infinity run goes to the next level and starts at
    // sub-index 1, not 0. The count goes from 10 to 11, so gates follow instead of a second boss.
    segment->MoveToTop(90.f);
    EXPECT_FALSE(RoadManager::Instance().isEnd);
    EXPECT_FLOAT_EQ(segment->transform().localPosition().z, 90.f);
    EXPECT_EQ(GameData::InfinityLevel, 2);
    EXPECT_EQ(GameData::LevelSubIndex, 1);
    EXPECT_FALSE(segment->doorCloneList.empty());
}

TEST_F(RoadCtrlTest, InfinityLevelStepsThroughTheLevelsToTheEndlessRow) {
    struct Case {
        int level;
        int next;
    };
    // Levels go up by one as far as 21; from there on the next is row 999, whether the level is 21
    // or 40.
    const Case cases[] = {{1, 2}, {20, 21}, {21, 999}, {40, 999}};
    manager->isInfinity = true;
    for (const Case& c : cases) {
        GameData::InfinityLevel = c.level;
        const auto* row = tables.lv_tableObj.GetTrackLevel(c.level);
        ASSERT_NE(row, nullptr);
        // Starts on the row's last section, the point from which a fill has to move to another
        // level.
        GameData::LevelSubIndex = static_cast<int>(row->LevelSection().size()) - 1;
        // Keeps the count far from ten, so that this fill does not turn into a boss section.
        GameData::InfinitySectionAddNum = 0;
        segment->InitBySection();
        EXPECT_EQ(GameData::InfinityLevel, c.next) << c.level;
        EXPECT_EQ(GameData::LevelSubIndex, 1);
        const auto* nextRow = tables.lv_tableObj.GetTrackLevel(c.next);
        ASSERT_NE(nextRow, nullptr);
        EXPECT_EQ(segment->curlevelSection->Id(), nextRow->LevelSection()[1]) << c.level;
        EXPECT_FALSE(ShowsBossSection());
    }
}

TEST_F(RoadCtrlTest, EndlessRowRepeatsItsLastSectionUntilTheBossComes) {
    manager->isInfinity = true;
    GameData::InfinityLevel = 999;
    GameData::LevelSubIndex = 8;  // the endless row's last section
    // A single call takes the count from 3 to 10. The first step makes it 4, and the six repeats
    // make it 5 to 10, each adding 2 to InfinityNumAdd.
    GameData::InfinitySectionAddNum = 3;
    GameData::InfinityNumAdd = 0;
    segment->InitBySection();
    EXPECT_EQ(GameData::InfinitySectionAddNum, 10);
    EXPECT_TRUE(ShowsBossSection());
    EXPECT_EQ(GameData::InfinityNumAdd, 12);  // six repeats, 2 each
    EXPECT_EQ(GameData::LevelSubIndex, 1);
}

TEST_F(RoadCtrlTest, RoadSkinTakesOnlyTheFourSkins) {
    struct Case {
        int index;
        engine::Color expected;
    };
    const engine::Color untouched = engine::Color::White();
    // The order matters, because an index outside 0 to 3 leaves the last colour in place: 4 and -1
    // come first and keep white, while 7 comes after 3 and keeps the fourth skin.
    const Case cases[] = {{4, untouched},      {-1, untouched},     {0, segment->skin1},
                          {3, segment->skin4}, {7, segment->skin4}, {1, segment->skin2}};
    engine::MeshRenderer* const slab = segment->meshRenderers.front().Get();
    ASSERT_NE(slab, nullptr);
    for (const Case& c : cases) {
        // The segment is not called directly; it has to be listening for this message.
        Messenger::Broadcast(GameDefine::Listener::ChangeRoadSkin, c.index);
        EXPECT_EQ(slab->GetColor().r, c.expected.r) << c.index;
        EXPECT_EQ(slab->GetColor().b, c.expected.b) << c.index;
    }
}

TEST_F(RoadCtrlTest, RoadResetClearsTheBossArea) {
    GameData::Level = 1;
    GameData::LevelSubIndex = 4;
    segment->InitBySection();
    engine::GameObject& stripe = segment->BossTimeObj->transform().GetChild(0)->gameObject();
    // Switched off by hand to show that the reset turns the area's children on again, even though
    // the area itself goes inactive. activeSelf reads the child's own flag, whatever its parent's
    // state.
    stripe.SetActive(false);
    Messenger::Broadcast(GameDefine::Listener::ResetRoad);
    EXPECT_FALSE(segment->BossTimeObj->activeSelf());
    EXPECT_FALSE(segment->BossRoad->activeSelf());
    EXPECT_TRUE(stripe.activeSelf());
}

TEST_F(RoadCtrlTest, RefillReturnsTheSegmentsGatesToThePool) {
    GameData::Level = 1;
    GameData::LevelSubIndex = 1;
    segment->InitBySection();
    // A copy, because the next fill rewrites the segment's own list.
    std::vector<engine::Ref<engine::GameObject>> previous = segment->doorCloneList;
    GameData::LevelSubIndex = 2;
    segment->InitBySection();
    for (const auto& door : previous) {
        ASSERT_TRUE(door);
        // A gate returned to the pool may be handed out again in the same refill, so an old gate
        // is either back in the list or inactive.
        const bool reused = std::find(segment->doorCloneList.begin(), segment->doorCloneList.end(),
                                      door) != segment->doorCloneList.end();
        EXPECT_TRUE(reused || !door->activeSelf());
    }
    const auto* pool =
        PoolManager::Instance()->PoolOf(*engine::Resources::Load<engine::Prefab>("Test/Gate"));
    ASSERT_NE(pool, nullptr);
    // A gate that was dropped but not returned would push the pool's count above the list's size.
    EXPECT_EQ(pool->CountUsedItems(), static_cast<int>(segment->doorCloneList.size()));
}

TEST_F(RoadCtrlTest, RecyclingASegmentTakesItsSectionBossOutOfTheRegistry) {
    manager->isInfinity = true;
    EnemyManager& enemies = EnemyManager::Instance();
    // Repeated rounds would let a boss left in the registry add up, so the count of 1 is checked
    // afresh each time.
    for (int round = 0; round < 3; ++round) {
        GameData::InfinityLevel = 1;
        GameData::LevelSubIndex = 1;
        GameData::InfinitySectionAddNum = 9;
        segment->InitBySection();  // the tenth section: a boss
        ASSERT_TRUE(ShowsBossSection());
        EXPECT_EQ(enemies.GetActiveBossNum(), 1) << round;
        // The count is now 10, so this fill makes it 11 and brings no boss. The old boss was never
        // killed, so recycling alone must take it out of the registry.
        segment->InitBySection();  // recycled to an ordinary section, its boss still alive
        EXPECT_EQ(enemies.GetActiveBossNum(), 0) << round;
        EXPECT_TRUE(enemies.enemyAis.empty()) << round;
    }
}

TEST_F(RoadCtrlTest, AnOrdinarySectionCarriesEnemiesAndCoinsFromItsRow) {
    // Enemy slots and coin lanes as the endless road's segments have them; every enemy kind a
    // figure with a counter, so that the test needs no unit templates.
    const nlohmann::json figure = {{"name", "Figure"}, {"components", {{{"type", "EnemyTool"}}}}};
    const nlohmann::json coin = {{"name", "Coin"}, {"tag", "Money"}};
    segment->figurePrefab = &MakePrefab(figure, "Test/Figure");
    segment->meleePrefab = segment->figurePrefab;
    segment->rangedPrefab = segment->figurePrefab;
    segment->coinPrefab = &MakePrefab(coin, "Test/Coin");
    // Lays the slots out in two rows of three: i = 4 gives x 0 and z 24.
    for (int i = 0; i < 6; ++i) {
        engine::GameObject& point = runtime.CreateGameObject("EnemyPoint" + std::to_string(i));
        point.transform().SetParent(&segment->transform(), false);
        point.transform().SetLocalPosition(
            {-2.f + 2.f * static_cast<float>(i % 3), 0.f, 12.f + 12.f * static_cast<float>(i / 3)});
        segment->enemyPoints.emplace_back(&point.transform());
    }
    engine::GameObject& lane = runtime.CreateGameObject("CoinLane");
    lane.transform().SetParent(&segment->transform(), false);
    segment->coinLanes.emplace_back(&lane.transform());

    GameData::Level = 1;  // sections 2, 1, 6, 5, 51
    // Enemy and coin numbers are drawn within the row's limits, so twenty fills sample the range.
    for (int fill = 0; fill < 20; ++fill) {
        GameData::LevelSubIndex = 1;  // section 1: points 0..5, enemies 2..4, coins 3..7
        segment->InitBySection();
        const ExcelData::LevelSection& row = *segment->curlevelSection;
        ASSERT_EQ(row.Id(), 1);
        const auto enemies = static_cast<int>(segment->enemyCloneList.size());
        EXPECT_GE(enemies, row.MinEnemyNum());
        EXPECT_LE(enemies, row.MaxEnemyNum());
        EXPECT_EQ(segment->usedPosList.size(), segment->enemyCloneList.size());
        // A slot used twice would appear once in the set and make it smaller than the list.
        const std::set<std::string> slots(segment->usedPosList.begin(), segment->usedPosList.end());
        EXPECT_EQ(slots.size(), segment->usedPosList.size());  // one enemy a slot
        for (const auto& enemy : segment->enemyCloneList) {
            ASSERT_TRUE(enemy);
            EXPECT_EQ(enemy->transform().parent(), &segment->transform());
            const int hp = enemy->GetComponent<EnemyTool>()->Hp();
            EXPECT_TRUE(hp == 3 || hp == 4) << hp;  // a grunt's or an archer's
        }
        const auto coins = static_cast<int>(segment->coinCloneList.size());
        EXPECT_GE(coins, row.MinCoinNum());
        EXPECT_LE(coins, row.MaxCoinNum());
    }
}

TEST_F(RoadCtrlTest, BossBulletTimeHandsTheRunBackWithTheBossTargetSet) {
    manager->GameState = GameState::gameBossTime;
    // The target is compared with the marker's position after the run has resumed. A moving road
    // would carry the marker away from the point that was saved.
    manager->fowardSpeed = 0;  // the road stands still once the run resumes
    // Cleared first, so that a true value later can only come from the handling under test.
    SkillManager::Instance().bossTimeTrace = false;
    segment->BossBulletPosSp->SetActive(true);
    segment->HandleBossBulletTime();
    // The two waits bracket the delay: still boss time after 2.2 s, running again by 2.4 s.
    Seconds(2.2);
    EXPECT_EQ(manager->GameState, GameState::gameBossTime);
    EXPECT_FALSE(SkillManager::Instance().bossTimeTrace);
    Seconds(0.2);
    EXPECT_EQ(manager->GameState, GameState::gameRunning);
    EXPECT_TRUE(SkillManager::Instance().bossTimeTrace);
    EXPECT_LT(
        glm::distance(EnemyManager::Instance().bossMoveEndPos, segment->BossBulletPos->position()),
        1e-5f);
    EXPECT_FALSE(segment->BossBulletPosSp->activeSelf());
}

}  // namespace road_ctrl_test
}  // namespace game::test
