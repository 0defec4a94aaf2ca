/*
 * Breaks walls by bullets or direct hits and checks their hit points, the weapon they release and
 * the link between that weapon and a gate beside it. Wall places a piece, sets its hit points and
 * runs one frame, after which the wall can be hit. A broken wall deactivates itself but first
 * moves its weapon pickup to the road, and there the pickup and the gate each name the other
 * through nearObj. Taking one of them then hides the other.
 */
#include "game/track/ObsTool.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"

#include "engine/render/TextMesh.h"
#include "game/data/GameData.h"
#include "game/squad/PlayerOnTrigger.h"
#include "game/track/DoorTool.h"
#include "game/track/TrackPieceFixture.h"
#include "game/track/WeaponTool.h"

namespace game::test {
namespace obs_tool_test {

class ObsToolTest : public TrackPieceTest {
protected:
    // InitHp has to be written before the frame, which is when the wall takes up its starting
    // values. The default position and the gates placed at x -1.6 lie in opposite lanes at the
    // same depth.
    ObsTool& Wall(std::string_view path, int initHp,
                  const glm::vec3& position = {1.6f, 0.f, 25.f}) {
        engine::GameObject& object = Place(path, position);
        ObsTool& wall = *object.GetComponent<ObsTool>();
        wall.InitHp = initHp;
        Frames(1);
        return wall;
    }
};

TEST_F(ObsToolTest, BulletsNeededFollowTheShotDamageOnMoneyWallsOnly) {
    struct Case {
        const char* path;
        int hp;
        int totalDmg;
        int bullets;
    };
    // The ordinary wall loses one point a bullet whatever the shot damage, and even 0 points take
    // one bullet. The money wall loses 7 a bullet: 50 needs 8 bullets, because 7 of them leave 1
    // point, while 49 needs exactly 7.
    const Case cases[] = {
        {"Track/ObsWall", 50, 7, 50},  {"Track/ObsWall", 1, 7, 1},    {"Track/ObsWall", 0, 7, 1},
        {"Track/MoneyWall", 50, 7, 8}, {"Track/MoneyWall", 49, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.hp));
        GameData::TotalDmg = c.totalDmg;
        ObsTool& wall = Wall(c.path, c.hp);
        // Fires all but the last bullet, so a one-bullet case skips the loop and goes straight to
        // the final shot.
        for (int i = 1; i < c.bullets; ++i) {
            engine::Collider& bullet = Bullet();
            wall.OnTriggerEnter(bullet);
            // The collider sits on a child of the bullet, and the parent is the object that goes
            // inactive on a hit.
            EXPECT_FALSE(bullet.gameObject().transform().parent()->gameObject().activeSelf())
                << "bullet " << i << " was not given back";
        }
        EXPECT_TRUE(wall.gameObject().activeSelf());
        EXPECT_EQ(wall.obsTextNum->text(), std::to_string(wall.ObsHp()));
        wall.OnTriggerEnter(Bullet());
        // The count stops at zero: the money wall's last bullet takes 7 from the remaining 1.
        EXPECT_EQ(wall.ObsHp(), 0);
        EXPECT_FALSE(wall.gameObject().activeSelf());
    }
}

TEST_F(ObsToolTest, WallHoldsItsWeaponUntilBrokenThenLeavesItOnTheRoad) {
    ObsTool& wall = Wall("Track/ObsWall", 2);
    ASSERT_TRUE(wall.wpPos);
    engine::GameObject& pickup = wall.wpPos->gameObject();
    EXPECT_EQ(pickup.name(), "1");
    ASSERT_TRUE(wall.wpClone);
    EXPECT_EQ(wall.wpClone->transform().parent(), wall.wpPos.Get());
    const glm::vec3 where = pickup.transform().position();
    // Reachable only once the wall is down.
    EXPECT_FALSE(pickup.GetComponent<engine::Collider>()->enabled());
    // A second set-up must replace the weapon model, not stack another one on the pickup.
    wall.InitObs(2);
    Frames(1);
    std::vector<engine::Transform*> models;
    for (engine::Transform* child : pickup.transform().children()) {
        // A model on its way out can still be listed as a child, so it is not counted.
        if (!child->gameObject().isDestroying()) {
            models.push_back(child);
        }
    }
    EXPECT_EQ(models.size(), 1u);
    wall.OnHit(1);
    EXPECT_FALSE(pickup.GetComponent<engine::Collider>()->enabled());
    wall.OnHit(1);
    EXPECT_TRUE(pickup.GetComponent<engine::Collider>()->enabled());
    EXPECT_FALSE(wall.gameObject().activeSelf());
    EXPECT_TRUE(pickup.activeInHierarchy());
    // The pickup has to leave the wall: as the child of a deactivated object it would be inactive
    // too.
    EXPECT_EQ(pickup.transform().parent(), &RoadManager::Instance().transform());
    EXPECT_NEAR(glm::distance(pickup.transform().position(), where), 0.f, 1e-4f);
}

TEST_F(ObsToolTest, WallWeaponIdDefaultsToOneAndMoneyAndRowWallsHoldNone) {
    engine::GameObject& object = Place("Track/ObsWall");
    ObsTool& wall = *object.GetComponent<ObsTool>();
    // Set before the first frame, in which the wall turns 0 into weapon 1.
    wall.curObsRandom = 0;
    wall.InitHp = 3;
    Frames(1);
    EXPECT_EQ(wall.curObsRandom, 1);
    EXPECT_EQ(wall.wpPos->gameObject().name(), "1");

    engine::GameObject& sixObject = Place("Track/ObsWall");
    sixObject.GetComponent<ObsTool>()->curObsRandom = 6;
    Frames(1);
    EXPECT_EQ(sixObject.GetComponent<ObsTool>()->wpPos->gameObject().name(), "6");

    ObsTool& money = Wall("Track/MoneyWall", 5);
    EXPECT_FALSE(money.wpClone);
    ObsTool& row = Wall("Track/ObsRowWall", 1);
    EXPECT_FALSE(row.wpPos);
    EXPECT_EQ(row.obsTextNum->text(), "1");
    row.OnHit(1);
    EXPECT_FALSE(row.gameObject().activeSelf());
}

TEST_F(ObsToolTest, FreedWeaponAndGateBesideTheWallExcludeEachOther) {
    // Gate taken first: the weapon disappears.
    {
        ObsTool& wall = Wall("Track/ObsWall", 1);
        DoorTool& gate = *Place("Track/Door", {-1.6f, 0.f, 25.f}).GetComponent<DoorTool>();
        Frames(1);
        // The wall must know its neighbour before the last hit, because breaking is what links
        // weapon and gate both ways.
        wall.nearObj = &gate.gameObject();
        wall.OnHit(1);
        engine::GameObject& weapon = wall.wpPos->gameObject();
        EXPECT_EQ(gate.nearObj.Get(), &weapon);
        EXPECT_EQ(weapon.GetComponent<WeaponTool>()->nearObj.Get(), &gate.gameObject());
        SetSquadSize(3);
        gate.OnTriggerEnter(*leaderProbe);
        EXPECT_FALSE(weapon.activeSelf());
        // The squad grows from 3 to 4, so the gate took effect as well as hiding the weapon.
        EXPECT_EQ(squad->playerTeamHp(), 4);
    }
    // Weapon taken first: the squad's probe hides the gate the pickup names.
    {
        ObsTool& wall = Wall("Track/ObsWall", 1);
        DoorTool& gate = *Place("Track/Door", {-1.6f, 0.f, 25.f}).GetComponent<DoorTool>();
        Frames(1);
        wall.nearObj = &gate.gameObject();
        wall.OnHit(1);
        engine::GameObject& weapon = wall.wpPos->gameObject();
        auto* const leader = leaderProbe->gameObject().GetComponent<PlayerOnTrigger>();
        ASSERT_NE(leader, nullptr);
        leader->OnTriggerEnter(*weapon.GetComponent<engine::Collider>());
        EXPECT_FALSE(weapon.activeSelf());
        EXPECT_FALSE(gate.gameObject().activeSelf());
    }
}

TEST_F(ObsToolTest, UnbrokenWallLinksNothing) {
    ObsTool& wall = Wall("Track/ObsWall", 5);
    DoorTool& gate = *Place("Track/Door", {-1.6f, 0.f, 25.f}).GetComponent<DoorTool>();
    wall.nearObj = &gate.gameObject();
    // Four hits of five leave one point, so the wall still stands and its weapon stays attached.
    wall.OnHit(4);
    EXPECT_FALSE(gate.nearObj);
    EXPECT_FALSE(wall.wpPos->gameObject().GetComponent<WeaponTool>()->nearObj);
    EXPECT_EQ(wall.wpPos->parent(), &wall.transform());
}

TEST_F(ObsToolTest, HitBounceScalesUpAndSettlesBack) {
    ObsTool& wall = Wall("Track/ObsWall", 10);
    const glm::vec3 rest = wall.transform().localScale();
    wall.OnHit(1);
    Seconds(0.1);
    EXPECT_GT(wall.transform().localScale().x, rest.x * 1.1f);
    // By 0.3 s after the hit the scale is back at rest, and the second hit shows that the bounce
    // can play again from there.
    Seconds(0.2);
    EXPECT_NEAR(wall.transform().localScale().x, rest.x, 1e-4f);
    wall.OnHit(1);
    Seconds(0.1);
    EXPECT_GT(wall.transform().localScale().x, rest.x * 1.1f);
}

}  // namespace obs_tool_test
}  // namespace game::test
