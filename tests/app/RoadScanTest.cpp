#include "app/bot/RoadScan.h"

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/track/GearTool.h"

namespace app::bot {
namespace road_scan_test {

// A saw of a type derived from the game's, that can run a scan while it is being destroyed.
class DyingSaw : public game::GearTool {
public:
    void OnDestroy() override {
        if (onDestroy) {
            onDestroy();
        }
    }
    std::function<void()> onDestroy;
};

game::GearTool& MovingSaw(game::GearTool& saw, float speed) {
    saw.isMove = true;
    saw.speed = speed;
    saw.direction = -1;
    return saw;
}

// A blade (the collider) below a near saw below an upper saw, 5 units down the road.
class RoadScanTest : public testing::Test {
protected:
    RoadScanTest() {
        upper.transform().SetPosition({0.f, 0.f, 5.f});
        MovingSaw(*upper.AddComponent<game::GearTool>(), 1.f);
        MovingSaw(nearSaw, 3.f);
        blade.AddComponent<engine::BoxCollider>()->isTrigger = true;
    }

    std::vector<RoadThing> Scan() {
        std::vector<RoadThing> things;
        scan.Scan(physics, 0.f, 20.f, things);
        return things;
    }

    engine::Runtime runtime;
    std::unique_ptr<engine::PhysicsSystem> ownPhysics =
        engine::PhysicsSystem::Current() ? nullptr : std::make_unique<engine::PhysicsSystem>();
    engine::PhysicsSystem& physics = *engine::PhysicsSystem::Current();
    engine::GameObject& upper = runtime.CreateGameObject("upper");
    engine::GameObject& middle = runtime.CreateGameObject("middle", &upper.transform());
    DyingSaw& nearSaw = *middle.AddComponent<DyingSaw>();
    engine::GameObject& blade = runtime.CreateGameObject("blade", &middle.transform());
    RoadScan scan;
};

TEST_F(RoadScanTest, APieceIsReadFromTheNearestComponentOfItsTypeAbove) {
    const std::vector<RoadThing> things = Scan();
    ASSERT_EQ(things.size(), 1u);
    EXPECT_EQ(things[0].kind, RoadThing::Kind::Saw);
    EXPECT_EQ(things[0].xSpeed, -3.f);  // the near saw, of a type derived from the game's
    EXPECT_FLOAT_EQ(things[0].z, 4.5f);
}

TEST_F(RoadScanTest, ASawBeingDestroyedIsPassedOverForTheOneAbove) {
    std::vector<RoadThing> things;
    nearSaw.onDestroy = [&] { things = Scan(); };
    runtime.DestroyImmediate(&nearSaw);
    ASSERT_EQ(things.size(), 1u);
    EXPECT_EQ(things[0].xSpeed, -1.f);
}

TEST_F(RoadScanTest, AColliderWithNoPieceAboveIsNotRead) {
    blade.transform().SetParent(nullptr);
    EXPECT_TRUE(Scan().empty());
}

}  // namespace road_scan_test
}  // namespace app::bot
