/*
 * Checks a figure standing on the road that bullets wear down, from its label and hit points to
 * its reward and its return. MakeFigure builds one from bare components, Shoot sends a pooled
 * bullet into its trigger handler, and Hit takes points off directly. Contacts are told apart by
 * tag, and squad members also need a probe component. Gold and the run's record outlive a figure,
 * so the test that reads them sets them first.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/TextMesh.h"
#include "game/flow/RunRecord.h"
#include "game/squad/CharacterState.h"
#include "game/squad/PlayerOnTrigger.h"
#include "game/track/EnemyTool.h"
#include "tests/game/track/RoadTestSupport.h"

namespace game::test {
namespace enemy_tool_test {

class EnemyToolTest : public RoadTest {
protected:
    EnemyTool& MakeFigure(int initHp) {
        engine::GameObject& figure = runtime.CreateGameObject("Figure");
        figure.transform().SetPosition({0.f, 0.f, 30.f});
        auto* col = figure.AddComponent<engine::CapsuleCollider>();
        col->isTrigger = true;
        engine::GameObject& label = runtime.CreateGameObject("Num", &figure.transform());
        auto* text = label.AddComponent<engine::TextMesh>();
        auto* tool = figure.AddComponent<EnemyTool>();
        // The label, collider and hit points are assigned before the frame below, so that the
        // component finds them when it starts.
        tool->textNum = text;
        tool->col = col;
        tool->InitHp = initHp;
        Frames(1);
        return *tool;
    }

    // A pooled shot whose trigger volume is tagged "Bullet".
    engine::GameObject& SpawnBullet() {
        // The prefab is made once and reused, so all shots of a test share one pool and a single
        // count covers them.
        if (!bullet) {
            bullet =
                &MakePrefab({{"name", "Shot"},
                             {"tag", "Bullet"},
                             {"components", {{{"type", "SphereCollider"}, {"isTrigger", true}}}}},
                            "Test/Shot");
        }
        // Spawned well away from the figure at z 30, so the only contact is the one Shoot makes by
        // hand.
        return *PoolManager::SpawnObject(bullet, {5.f, 0.f, 0.f}, glm::quat(1.f, 0.f, 0.f, 0.f));
    }

    void Shoot(EnemyTool& figure) {
        engine::GameObject& shot = SpawnBullet();
        figure.OnTriggerEnter(*shot.GetComponent<engine::Collider>());
        EXPECT_FALSE(shot.activeSelf());  // back in its pool
    }

    // Not owned, and null until the first shot of the test.
    const engine::Prefab* bullet = nullptr;
};

TEST_F(EnemyToolTest, EveryBulletCostsOnePointWhateverItsDamage) {
    struct Case {
        int initHp;
        bool labelShown;
    };
    // A figure with a single point hides its label, while one with three shows it.
    for (const Case c : {Case{1, false}, Case{3, true}}) {
        EnemyTool& figure = MakeFigure(c.initHp);
        EXPECT_EQ(figure.Hp(), c.initHp);
        EXPECT_EQ(figure.textNum->gameObject().activeSelf(), c.labelShown);
        // Stops one shot short of the fall: with 3 points, two shots leave "2" and "1" with the
        // collider still on, and the shot after the loop brings it to 0.
        for (int shot = 1; shot < c.initHp; ++shot) {
            Shoot(figure);
            EXPECT_EQ(figure.textNum->text(), std::to_string(c.initHp - shot));
            EXPECT_TRUE(figure.col->enabled());
        }
        Shoot(figure);
        EXPECT_EQ(figure.Hp(), 0);
        EXPECT_FALSE(figure.col->enabled());
        const auto* pool = PoolManager::Instance()->PoolOf(*bullet);
        ASSERT_NE(pool, nullptr);
        // No item is still in use, so the bullet that felled the figure went back to the pool like
        // the others.
        EXPECT_EQ(pool->CountUsedItems(), 0);
    }
}

TEST_F(EnemyToolTest, FallenFigurePaysFiveGoldOnceAndHidesAfterTwoSeconds) {
    GameData::SetGold(1000);
    RunRecord::Clear();
    EnemyTool& figure = MakeFigure(2);
    // Seven points of damage on two must stop at 0, and the label must read "0" and not "-5".
    figure.Hit(7);
    EXPECT_EQ(figure.Hp(), 0);
    EXPECT_EQ(figure.textNum->text(), "0");
    figure.Hit(1);                     // already down: no second reward
    EXPECT_EQ(RunRecord::kills(), 1);  // the run's report counts it once, as a figure
    EXPECT_EQ(RunRecord::figures(), 1);
    // The checks at 1.9 and 2.1 seconds enclose the two-second delay before the figure hides.
    Seconds(1.9);
    EXPECT_TRUE(figure.gameObject().activeSelf());
    Seconds(0.2);
    EXPECT_FALSE(figure.gameObject().activeSelf());
    Seconds(1.0);
    // Read only after another second, so a late or repeated payment would show up as something
    // other than 1000 + 5.
    EXPECT_EQ(GameData::Gold(), 1005);
}

TEST_F(EnemyToolTest, ReenabledFigureIsHittableAgain) {
    EnemyTool& figure = MakeFigure(1);
    figure.Hit(1);
    Seconds(2.1);
    ASSERT_FALSE(figure.gameObject().activeSelf());
    // Enabling the object must restore the collider that the fall switched off, otherwise a reused
    // figure could not be hit.
    figure.gameObject().SetActive(true);
    EXPECT_TRUE(figure.col->enabled());
}

TEST_F(EnemyToolTest, SquadMemberRunningIntoAStandingFigureDies) {
    manager->GameState = GameState::gameRunning;
    EnemyTool& figure = MakeFigure(3);
    for (const char* tag : {"Soldier", "Player"}) {
        engine::GameObject& member = runtime.CreateGameObject("Member");
        auto* unit = member.AddComponent<CharacterState>();
        unit->isPlayerTeam = true;
        // The trigger volume sits on a child while the CharacterState is on its parent, so the
        // figure has to reach the unit through the probe.
        engine::GameObject& probe = runtime.CreateGameObject("Probe", &member.transform());
        probe.SetTag(tag);
        auto* col = probe.AddComponent<engine::SphereCollider>();
        col->isTrigger = true;
        probe.AddComponent<PlayerOnTrigger>();
        // Makes sure the member is alive beforehand, so that 0 afterwards is the result of the
        // contact.
        ASSERT_GT(unit->characterData.CurHp(), 0);
        figure.OnTriggerEnter(*col);
        EXPECT_EQ(unit->characterData.CurHp(), 0) << tag;
        // The figure loses nothing in the collision, and so the same one can serve for the second
        // tag.
        EXPECT_EQ(figure.Hp(), 3) << tag;
        EXPECT_TRUE(figure.col->enabled());
    }
}

TEST_F(EnemyToolTest, OtherContactsLeaveTheFigureStanding) {
    EnemyTool& figure = MakeFigure(3);
    // Squad tags without a probe on the object, and tags the figure ignores.
    for (const char* tag : {"Soldier", "Player", "Enemy", "Untagged"}) {
        engine::GameObject& other = runtime.CreateGameObject(tag);
        other.SetTag(tag);
        auto* col = other.AddComponent<engine::SphereCollider>();
        col->isTrigger = true;
        figure.OnTriggerEnter(*col);
        EXPECT_EQ(figure.Hp(), 3) << tag;
        // Unlike a bullet, which is put back in its pool on contact, these objects must stay
        // active.
        EXPECT_TRUE(other.activeSelf()) << tag;
    }
}

}  // namespace enemy_tool_test
}  // namespace game::test
