/*
 * Runs the moving and touchable road pieces through simulated frames and compares their motion
 * with values worked out from speed, angle and elapsed time. Pieces come from Place, and time
 * advances at 60 frames a second unless a test passes its own frame length. Contacts are made by
 * calling OnTriggerEnter directly with a bullet or a squad member's probe, so no test waits for
 * the physics step to find an overlap. The manager's game state, the skill levels and the gold are
 * shared, and the tests set or read them around each step.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/combat/SkillManager.h"
#include "game/data/GameData.h"
#include "game/squad/CharacterState.h"
#include "game/track/Coin.h"
#include "game/track/DoorCtrl.h"
#include "game/track/FloatObject.h"
#include "game/track/GearTool.h"
#include "game/track/ObsTool.h"
#include "game/track/QueTool.h"
#include "game/track/TrackPieceFixture.h"

namespace game::test {
namespace moving_pieces_test {

class MovingPiecesTest : public TrackPieceTest {};

TEST_F(MovingPiecesTest, SlidingGearTurnsAtItsBounds) {
    struct Case {
        float startX;
        float speed;
    };
    // The starts are the centre, a point one 0.1 step short of the upper bound, and a point
    // already outside the lower bound.
    const Case cases[] = {{0.f, 2.f}, {4.9f, 6.f}, {-7.f, 3.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startX);
        engine::GameObject& object = Place("Track/Gear", {c.startX, 0.f, 20.f});
        GearTool& gear = *object.GetComponent<GearTool>();
        gear.isMove = true;
        gear.speed = c.speed;
        const float step = c.speed / 60.f;
        float lowest = c.startX;
        float highest = c.startX;
        int turns = 0;
        int lastDirection = gear.direction;
        // Twenty seconds is long enough for the slowest case: at speed 2 the gear covers 40 units,
        // while reaching one bound from the centre and then the other takes 15.
        for (int frame = 0; frame < 60 * 20; ++frame) {
            Frames(1);
            const float x = object.transform().position().x;
            lowest = std::min(lowest, x);
            highest = std::max(highest, x);
            turns += gear.direction != lastDirection ? 1 : 0;
            lastDirection = gear.direction;
            // Height, depth and slide axis stay put while the disc spins.
            EXPECT_NEAR(object.transform().position().z, 20.f, 1e-3f);
        }
        EXPECT_GE(turns, 2);
        // Allows two frames of overshoot past the bound. At speed 6 a step is 0.1, so the limit is
        // 5.2.
        EXPECT_LE(highest, 5.f + 2.f * step);
        EXPECT_GE(highest, 5.f);
        EXPECT_LE(lowest, -5.f);
        // For the start at -7 the minimum is the start itself, so that gear must head inwards at
        // once instead of drifting further out.
        EXPECT_GE(lowest, std::min(c.startX, -5.f - 2.f * step));
    }
}

TEST_F(MovingPiecesTest, SpinningPiecesTurnAboutTheVerticalAxisAtHalfTheirAngle) {
    engine::GameObject& gear = Place("Track/Gear", {0.f, 0.f, 20.f});
    engine::GameObject& que = Place("Track/QuePickup", {1.f, 0.f, 20.f});
    DoorCtrl& gate = *Place("Track/DoorCtrl", {-1.f, 0.f, 20.f}).GetComponent<DoorCtrl>();
    // Switched on by hand, because the test needs the gate's question mark to be live and turning.
    gate.queObj->SetActive(true);
    Frames(1);
    const engine::Transform* const spinners[] = {&gear.transform(), &que.transform(),
                                                 &gate.queObj->transform()};
    float yaws[3];
    for (int i = 0; i < 3; ++i) {
        yaws[i] = spinners[i]->eulerAngles().y;
    }
    Seconds(0.5);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // 180 x 0.5 degrees per second for half a second.
        EXPECT_NEAR(std::fmod(spinners[i]->eulerAngles().y - yaws[i] + 360.f, 360.f), 45.f, 2.f);
    }
    // A turn about any other axis would show up as pitch here.
    EXPECT_NEAR(gear.transform().eulerAngles().x, 0.f, 1e-3f);
}

TEST_F(MovingPiecesTest, CoinFliesToTheSquadOnlyWhileRunning) {
    engine::GameObject& object = Place("Track/Coin", {3.f, 0.f, 12.f});
    Frames(1);
    Coin& coin = *object.GetComponent<Coin>();
    EXPECT_EQ(object.tag(), "Money");
    ASSERT_NE(object.transform().Find("Magnet"), nullptr);
    EXPECT_EQ(object.transform().Find("Magnet")->gameObject().tag(), "Coin");
    // The Magnet child carries its own tag, and whoever touches it reaches the coin by searching
    // up through the parents.
    EXPECT_EQ(object.transform().Find("Magnet")->gameObject().GetComponentInParent<Coin>(), &coin);

    engine::GameObject& target = runtime.CreateGameObject("Target");
    target.transform().SetPosition({-3.f, 0.f, 30.f});
    // Set once before the phases, so the last one also shows that the coin keeps its target
    // through the states in which it stands still.
    coin.SetMove(&target);
    const glm::vec3 start = object.transform().position();
    struct Phase {
        GameState state;
        bool moves;
    };
    const Phase phases[] = {{GameState::gameReady, false},
                            {GameState::gameBossTime, false},
                            {GameState::gameObsTime, false},
                            {GameState::gameRunning, true}};
    for (const Phase& phase : phases) {
        SCOPED_TRACE(static_cast<int>(phase.state));
        manager->GameState = phase.state;
        const glm::vec3 before = object.transform().position();
        // Six frames are 0.1 s, so the running phase covers 25 x 0.1 = 2.5 units.
        Frames(6);
        const float travelled = glm::distance(object.transform().position(), before);
        if (phase.moves) {
            // 25 units per second towards the target for 0.1 s.
            EXPECT_NEAR(travelled, 2.5f, 0.05f);
            // A dot product of 1 between the two unit vectors means the flight is a straight line
            // to the target.
            const glm::vec3 heading = glm::normalize(object.transform().position() - start);
            EXPECT_NEAR(glm::dot(heading, glm::normalize(target.transform().position() - start)),
                        1.f, 1e-3f);
        } else {
            EXPECT_EQ(travelled, 0.f);
        }
    }
    // About 19 units separated start and target and 2.5 are done. One second at 25 units would
    // carry the coin past the target, so it has to stop there.
    Seconds(1.0);
    EXPECT_NEAR(glm::distance(object.transform().position(), target.transform().position()), 0.f,
                1e-3f);
    // Without a target it stops and spins in place.
    coin.SetMove(nullptr);
    const glm::vec3 rest = object.transform().position();
    const float yaw = object.transform().eulerAngles().y;
    // A quarter of a second at 180 degrees a second gives the 45 degrees checked below.
    Seconds(0.25);
    EXPECT_EQ(object.transform().position(), rest);
    EXPECT_NEAR(std::fmod(object.transform().eulerAngles().y - yaw + 360.f, 360.f), 45.f, 2.f);
}

TEST_F(MovingPiecesTest, AnIdleCoinTurnsByItsAngleTimesEachFramesTime) {
    engine::GameObject& object = Place("Track/Coin", {0.f, 0.f, 12.f});
    Frames(1);
    Coin& coin = *object.GetComponent<Coin>();
    struct Step {
        float dt;
        float angle;
    };
    // Frame time and angle change separately from row to row, so a turn kept from an earlier frame
    // would be wrong in a later one. For example, 180 degrees over 1/30 s is 6 degrees, and 90
    // over 1/60 s is 1.5.
    const Step steps[] = {{1.f / 60.f, 180.f}, {1.f / 60.f, 180.f}, {1.f / 30.f, 180.f},
                          {1.f / 30.f, 90.f},  {1.f / 60.f, 90.f},  {1.f / 60.f, 180.f}};
    for (const Step& step : steps) {
        coin.angle = step.angle;
        const glm::quat before = object.transform().localRotation();
        runtime.Frame(step.dt);
        const float dt = engine::Time::deltaTime();  // the frame's own, as the coin read it
        // The new turn is multiplied on the right, about the coin's own vertical axis, and the
        // product is normalised.
        const glm::quat expected = glm::normalize(
            before * glm::angleAxis(glm::radians(step.angle * dt), glm::vec3(0.f, 1.f, 0.f)));
        const glm::quat turned = object.transform().localRotation();
        // Compares the bits, not the values within a tolerance. The coin must do the same float
        // operations in the same order as the expression above; a rearranged formula that is equal
        // on paper can fail here.
        EXPECT_EQ(std::memcmp(&turned, &expected, sizeof turned), 0)
            << step.dt << " s at " << step.angle << " degrees a second";
    }
}

TEST_F(MovingPiecesTest, SetMoveRestoresTheCreationRotation) {
    engine::GameObject& object = Place("Track/Coin", {0.f, 0.f, 12.f});
    Frames(1);
    Coin& coin = *object.GetComponent<Coin>();
    // At 180 degrees a second this turns the coin by about 54 degrees, well clear of the 1 degree
    // asked for.
    Seconds(0.3);
    EXPECT_GT(std::abs(object.transform().eulerAngles().y), 1.f);
    coin.SetMove(&runtime.CreateGameObject("Target"));
    // No frame runs between the call and this check, so SetMove itself puts the rotation back.
    EXPECT_NEAR(object.transform().eulerAngles().y, 0.f, 1e-3f);
}

TEST_F(MovingPiecesTest, QuestionPickupRaisesASkillOrPaysGoldAndOnlyForTheLeader) {
    SkillManager& skills = SkillManager::Instance();
    Frames(1);
    QueTool& soldierTouch = *Place("Track/QuePickup").GetComponent<QueTool>();
    // The same collider is retagged, so the tag alone makes the difference. It must be set back
    // before the later pickups, which expect the leader.
    leaderProbe->gameObject().SetTag("Soldier");
    soldierTouch.OnTriggerEnter(*leaderProbe);
    EXPECT_TRUE(soldierTouch.gameObject().activeSelf());
    leaderProbe->gameObject().SetTag("Player");

    const int before = skills.GetSkillTotalLv();
    QueTool& raise = *Place("Track/QuePickup").GetComponent<QueTool>();
    raise.OnTriggerEnter(*leaderProbe);
    EXPECT_EQ(skills.GetSkillTotalLv(), before + 1);
    EXPECT_FALSE(raise.gameObject().activeSelf());

    // With all six levels at 99 the pickup has no skill left to raise and pays 300 gold instead.
    const std::array<int, 6> many{99, 99, 99, 99, 99, 99};
    skills.InitSkillLv(many);
    const int gold = GameData::Gold();
    QueTool& pay = *Place("Track/QuePickup").GetComponent<QueTool>();
    pay.OnTriggerEnter(*leaderProbe);
    EXPECT_EQ(GameData::Gold(), gold + 300);
    EXPECT_FALSE(pay.gameObject().activeSelf());
}

TEST_F(MovingPiecesTest, FloatObjectBobsAboutItsRestPosition) {
    engine::GameObject& object = runtime.CreateGameObject("Bob");
    object.transform().SetLocalPosition({1.f, 2.f, 3.f});
    FloatObject& bob = *object.AddComponent<FloatObject>();
    float lowest = 10.f;
    float highest = -10.f;
    // Four seconds cover more than one full swing, since sin(2t) repeats after about 3.14 s. Both
    // extremes, 2 + 0.25 and 2 - 0.25, are therefore reached.
    for (int frame = 0; frame < 240; ++frame) {
        Frames(1);
        const glm::vec3 p = object.transform().localPosition();
        EXPECT_FLOAT_EQ(p.x, 1.f);
        EXPECT_FLOAT_EQ(p.z, 3.f);
        // The phase comes from the engine's clock, not from the time since the object was created.
        EXPECT_NEAR(p.y, 2.f + std::sin(static_cast<float>(engine::Time::time()) * 2.f) * 0.25f,
                    1e-4f);
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
    }
    EXPECT_NEAR(highest, 2.25f, 0.01f);
    EXPECT_NEAR(lowest, 1.75f, 0.01f);
    bob.SetAnim(false);
    // Stopping the animation holds the current height; the object does not return to its rest
    // position.
    const glm::vec3 held = object.transform().localPosition();
    Frames(30);
    EXPECT_EQ(object.transform().localPosition(), held);
}

TEST_F(MovingPiecesTest, SawsAndWallsKillTheMembersThatTouchThemAndNothingElse) {
    struct Case {
        const char* path;
        bool leader;
    };
    const Case cases[] = {{"Track/Gear", false},
                          {"Track/Gear", true},
                          {"Track/ObsWall", false},
                          {"Track/ObsWall", true}};
    SetSquadSize(6);
    squad->UpdateSoldiersCountNew("+", 0, true, false);
    ASSERT_GE(squad->targetSub.size(), 4u);
    // Moves on only in the follower cases, because a follower killed by one piece cannot serve for
    // the next.
    std::size_t follower = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.leader ? " leader" : " follower"));
        engine::GameObject& member =
            c.leader ? squad->characterState->gameObject() : *squad->targetSub[follower++].Get();
        CharacterState& unit = *member.GetComponent<CharacterState>();
        ASSERT_FALSE(unit.isDie());
        auto* const probe =
            member.transform().Find("Probe")->gameObject().GetComponent<engine::Collider>();
        engine::GameObject& piece = Place(c.path, {0.f, 0.f, 20.f});
        Frames(1);
        // A bullet through a saw or a gate-side probe tag elsewhere harms nobody.
        piece.ForEachLiveComponent(
            [&](engine::Component& component) { component.OnTriggerEnter(Bullet()); });
        EXPECT_FALSE(unit.isDie());
        piece.ForEachLiveComponent(
            [&](engine::Component& component) { component.OnTriggerEnter(*probe); });
        EXPECT_TRUE(unit.isDie());
        if (auto* const wall = piece.GetComponent<ObsTool>()) {
            EXPECT_EQ(wall->ObsHp(), 9);  // one bullet, and the death costs the wall nothing
        }
        if (c.leader) {
            // Brings the leader back for the later leader case, which begins by requiring a living
            // unit.
            unit.ResurrectionPlayer();
        }
        // Removes the piece at once, so it is gone before the next one is placed on the same spot.
        runtime.DestroyImmediate(&piece);
    }
}

}  // namespace moving_pieces_test
}  // namespace game::test
