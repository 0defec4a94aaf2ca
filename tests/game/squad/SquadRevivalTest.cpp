/*
 * Covers two ways back from a loss: the revival blast, which clears what stands near the squad,
 * and a gate result that brings a fallen leader back. Targets are placed at measured distances and
 * given hit points, then time is stepped past the blast's delay before their state is read.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/squad/OnTriggerCom.h"
#include "game/track/DoorCtrl.h"
#include "tests/game/squad/SquadFixture.h"

namespace game::test {
namespace squad_revival_test {

class SquadRevival : public SquadTest {
protected:
    CharacterState& PlaceEnemy(const glm::vec3& at, int hp) {
        const auto* melee = engine::Resources::Load<engine::Prefab>("Enemy/Melee");
        EXPECT_NE(melee, nullptr);
        engine::GameObject& enemy = engine::Instantiate(*melee);
        enemy.transform().SetPosition(at);
        auto* unit = enemy.GetComponent<CharacterState>();
        unit->characterData.ChangeHp(hp);
        return *unit;
    }
};

TEST_F(SquadRevival, BlastClearsEnemiesAndObstaclesAroundAndLeavesASquadOfOne) {
    SetState(GameState::gameRunning);
    // The near enemy is about 20 units away and must fall to the blast; the one at 70 is out of
    // its reach.
    CharacterState& nearEnemy = PlaceEnemy({3.f, 0.f, 20.f}, 40);
    CharacterState& farEnemy = PlaceEnemy({0.f, 0.f, 70.f}, 40);

    // The gate is ended only once its children, tag and trigger are in place. The tagged trigger
    // zone sits two levels below the root that holds the door component, so a hit on the zone has
    // to find its way up to the door.
    engine::GameObject& gate = runtime.BeginConstruction("Gate");
    engine::GameObject& body = runtime.CreateChildUnderConstruction("Obstacle", gate.transform());
    engine::GameObject& zone = runtime.CreateChildUnderConstruction("Zone", body.transform());
    auto* door = gate.AddComponent<DoorCtrl>();
    zone.SetTag("Obstacle");
    zone.AddComponent<engine::BoxCollider>()->isTrigger = true;
    zone.AddComponent<OnTriggerCom>();
    runtime.EndConstruction(gate);
    gate.transform().SetPosition({-2.f, 0.f, 30.f});
    Frames(2);
    door->SetObsHp(50);

    squad->Resurrection();
    EXPECT_EQ(squad->playerTeamHp(), 1);
    EXPECT_TRUE(squad->screenClearObj->activeSelf());
    EXPECT_FALSE(nearEnemy.isDie());  // the blast lands 0.2 s later
    Seconds(0.3);
    EXPECT_TRUE(nearEnemy.isDie());
    EXPECT_FALSE(farEnemy.isDie());
    EXPECT_EQ(door->ObsHp(), 0);
    // About 1.6 s after the revival in total, by which time the blast effect has hidden itself
    // again.
    Seconds(1.3);
    EXPECT_FALSE(squad->screenClearObj->activeSelf());
}

TEST_F(SquadRevival, AGateOfExactly33RevivesAFallenLeader) {
    SetState(GameState::gameRunning);
    GrowTo(20);
    // Lets the squad's start-up shield run out, so the kill counts. The longer wait after it gives
    // the fallen model time to be hidden.
    Seconds(0.3);
    squad->characterState->Kill(false);
    Seconds(2.0);
    ASSERT_TRUE(squad->characterState->isDie());
    ASSERT_FALSE(squad->playerModel->activeSelf());
    ASSERT_EQ(squad->playerTeamHp(), 19);

    // 19 standing plus 14 is exactly 33, the size at which the leader is brought back as one of
    // the members.
    squad->UpdateSoldiersCountNew("+", 14, false, false);

    EXPECT_EQ(squad->playerTeamHp(), 33);
    EXPECT_FALSE(squad->playerDie());
    EXPECT_TRUE(squad->playerModel->activeSelf());
    EXPECT_FALSE(squad->characterState->isDie());
}

}  // namespace squad_revival_test
}  // namespace game::test
