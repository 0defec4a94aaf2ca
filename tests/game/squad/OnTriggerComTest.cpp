/*
 * Checks the hit zone of a gate's obstacle: what touches it, what that costs the obstacle and how
 * the zone bounces. The fixture builds gate, obstacle and zone as one hierarchy, and the zone
 * looks up its DoorCtrl through its parents. The tests hand colliders straight to OnTriggerEnter,
 * or call Hit, and read the remaining points from the door.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "game/core/PoolManager.h"
#include "game/squad/OnTriggerCom.h"
#include "game/squad/PlayerOnTrigger.h"
#include "game/track/DoorCtrl.h"
#include "tests/game/core/LogCapture.h"
#include "tests/game/squad/SquadFixture.h"

namespace game::test {
namespace on_trigger_com_test {

// A generated gate's obstacle with one hit zone two levels below the gate.
class OnTriggerComTest : public SquadTest {
protected:
    void SetUp() override {
        SquadTest::SetUp();
        engine::GameObject& gate = runtime.BeginConstruction("Gate");
        engine::GameObject& body =
            runtime.CreateChildUnderConstruction("Obstacle", gate.transform());
        engine::GameObject& zoneObject =
            runtime.CreateChildUnderConstruction("Zone", body.transform());
        door = gate.AddComponent<DoorCtrl>();
        zone = zoneObject.AddComponent<OnTriggerCom>();
        // Construction ends only after both components are attached, so the zone can find the gate
        // above it. The points are set after the first frame, so nothing done at start-up replaces
        // the 5 that the tests count down from.
        runtime.EndConstruction(gate);
        Frames(1);
        door->SetObsHp(5);
    }

    engine::Collider& Shot(const char* name) {
        engine::GameObject& shot = runtime.CreateGameObject(name);
        shot.SetTag("Bullet");
        return *shot.AddComponent<engine::BoxCollider>();
    }

    DoorCtrl* door = nullptr;
    OnTriggerCom* zone = nullptr;
};

TEST_F(OnTriggerComTest, FindsTheGateTwoLevelsUp) {
    EXPECT_EQ(zone->doorCtrl.Get(), door);
}

TEST_F(OnTriggerComTest, BulletsWearTheObstacleDownAndTheSpinBallPassesThrough) {
    zone->OnTriggerEnter(Shot("Bullet"));
    EXPECT_EQ(door->ObsHp(), 4);
    // This shot carries the same "Bullet" tag as the one before; only its name tells it apart, and
    // it costs no point.
    zone->OnTriggerEnter(Shot("SpinBall"));
    EXPECT_EQ(door->ObsHp(), 4);
}

TEST_F(OnTriggerComTest, ABulletThatHitsGoesBackToItsPool) {
    const auto* bulletTemplate = engine::Resources::Load<engine::Prefab>("Bullet");
    ASSERT_NE(bulletTemplate, nullptr);
    // glm::quat takes w first, so 1, 0, 0, 0 is no rotation.
    engine::GameObject* bullet =
        PoolManager::SpawnObject(bulletTemplate, glm::vec3(0.f, 0.f, 30.f), glm::quat(1, 0, 0, 0));
    ASSERT_NE(bullet, nullptr);
    engine::Collider* contact = bullet->GetComponentInChildren<engine::Collider>();
    ASSERT_NE(contact, nullptr);
    ASSERT_TRUE(contact->CompareTag("Bullet"));

    zone->OnTriggerEnter(*contact);

    EXPECT_EQ(door->ObsHp(), 4);
    // The collider may sit below the bullet's root, but it is the spawned root that must end up
    // inactive.
    EXPECT_FALSE(bullet->activeSelf());
}

TEST_F(OnTriggerComTest, SquadMembersDieOnIt) {
    SetState(GameState::gameRunning);
    // A squad of two is the leader and follower 0, so the follower's death leaves one.
    GrowTo(2);
    auto* probe = squad->targetSub[0]->GetComponentInChildren<PlayerOnTrigger>();
    zone->OnTriggerEnter(*probe->gameObject().GetComponent<engine::Collider>());
    EXPECT_TRUE(probe->IsDie());
    EXPECT_EQ(squad->playerTeamHp(), 1);
}

TEST_F(OnTriggerComTest, HitsBounceTheZoneAndReturnIt) {
    const glm::vec3 scale = zone->transform().localScale();
    zone->Hit(2);
    EXPECT_EQ(door->ObsHp(), 3);
    Frames(6);  // 0.1 s: the top of the bounce
    // The wide tolerance allows for the peak being sampled at a whole frame.
    EXPECT_NEAR(zone->transform().localScale().x, scale.x * zone->hitScale, 0.05f);
    Seconds(0.3);
    EXPECT_NEAR(zone->transform().localScale().x, scale.x, 1e-4f);
    // HitAnim plays the bounce alone; the 3 points left by Hit stay.
    zone->HitAnim();
    EXPECT_EQ(door->ObsHp(), 3);
}

TEST_F(OnTriggerComTest, WithoutAGateItOnlyBouncesAndLogs) {
    engine::GameObject& loose = runtime.CreateGameObject("Loose");
    auto* lone = loose.AddComponent<OnTriggerCom>();
    Frames(1);
    LogCapture capture;
    // No DoorCtrl sits above this zone, so Hit has nothing to wear down and must report that
    // instead of failing.
    lone->Hit(1);
    bool logged = false;
    for (const std::string& line : capture.lines()) {
        logged = logged || line == "error: _doorCtrl null";
    }
    EXPECT_TRUE(logged);
    // The fixture's own gate keeps its 5 points, so the zone did not pick up an unrelated door.
    EXPECT_EQ(door->ObsHp(), 5);
}

}  // namespace on_trigger_com_test
}  // namespace game::test
