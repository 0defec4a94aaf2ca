/*
 * Builds a two-lane RoadChallenge and checks the grid of walls it lays out. The lanes and the wall
 * prefab are assigned before any frame runs; two frames later the walls stand as children of the
 * root. The test sorts them into rows by depth and compares each row's hit points with the list in
 * ints.
 */
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "game/track/ObsTool.h"
#include "game/track/RoadChallenge.h"
#include "tests/game/track/RoadTestSupport.h"

namespace game::test {
namespace road_challenge_test {

using RoadChallengeTest = RoadTest;

TEST_F(RoadChallengeTest, RowsStand7Point5ApartWithTheSameHitPointsAcrossTheLanes) {
    // The template is inactive, so the challenge has to activate each copy it makes.
    const engine::Prefab& wall =
        MakePrefab({{"name", "Wall"}, {"active", false}, {"components", {{{"type", "ObsTool"}}}}},
                   "Test/Wall");
    engine::GameObject& root = runtime.CreateGameObject("Challenge");
    root.transform().SetPosition({0.f, 0.f, 20.f});
    std::vector<engine::Transform*> lanes;
    for (const float x : {-2.4f, 0.8f}) {
        engine::GameObject& lane = runtime.CreateGameObject("Lane", &root.transform());
        // The root stands at z 20, so a local z of 5 puts the first row at world z 25.
        lane.transform().SetLocalPosition({x, 0.f, 5.f});
        lanes.push_back(&lane.transform());
    }
    auto* challenge = root.AddComponent<RoadChallenge>();
    challenge->obs = &wall;
    for (engine::Transform* lane : lanes) {
        challenge->trans.emplace_back(lane);
    }
    const std::vector<int> expected = {10,   50,   100,  200,  300,  500,  1000, 1500, 2000,
                                       2500, 3000, 3500, 4500, 5000, 5500, 6000, 7000};
    EXPECT_EQ(challenge->ints, expected);
    Frames(2);

    std::map<int, std::vector<const ObsTool*>> rows;  // by row index
    int walls = 0;
    for (const engine::Transform* child : root.transform().children()) {
        const auto* tool = child->gameObject().GetComponent<ObsTool>();
        if (!tool) {
            continue;
        }
        ++walls;
        EXPECT_TRUE(child->gameObject().activeSelf());
        const float row = (child->position().z - 25.f) / RoadChallenge::kRowSpacing;
        // Rounds to the nearest row; the check below then rejects a wall that stands between two
        // rows.
        const int index = static_cast<int>(row + 0.5f);
        EXPECT_NEAR(row, static_cast<float>(index), 1e-4f);
        rows[index].push_back(tool);
    }
    // 17 hit point values in 2 lanes make 34 walls.
    EXPECT_EQ(walls, 34);
    ASSERT_EQ(rows.size(), expected.size());
    for (const auto& [index, tools] : rows) {
        ASSERT_EQ(tools.size(), 2u) << index;
        for (const ObsTool* tool : tools) {
            EXPECT_EQ(tool->InitHp, expected[static_cast<std::size_t>(index)]);
            EXPECT_EQ(tool->ObsHp(), expected[static_cast<std::size_t>(index)]);
        }
        // Two walls stacked in one lane would still pass the count, so their x must differ.
        EXPECT_NE(tools[0]->transform().position().x, tools[1]->transform().position().x);
    }
}

}  // namespace road_challenge_test
}  // namespace game::test
