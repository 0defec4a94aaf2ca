/*
 * Checks two components that place points around a centre. One gives its holder marker children at
 * equal angles when Init is called; the other scatters random points over a disc around its own
 * world position. The tests put the component on a fresh object and run one frame so that it
 * starts before anything is called or read.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/squad/GenerateCirclePoints.h"
#include "game/squad/InitPosByCircle.h"
#include "tests/game/squad/SquadFixture.h"

namespace game::test {
namespace circle_layout_test {

using CircleLayoutTest = SquadTest;

TEST_F(CircleLayoutTest, MarkersAreEvenlySpacedOnTheCircle) {
    engine::GameObject& holder = runtime.CreateGameObject("Circle");
    auto* circle = holder.AddComponent<InitPosByCircle>();
    circle->center = {1.f, 0.f, 2.f};
    circle->numPoints = 4;
    circle->radius = 2.f;
    Frames(1);
    // The length is already set after the first frame, before Init: 2 * pi * 2 = 4 * pi.
    EXPECT_NEAR(circle->circumference, 4.f * 3.14159265f, 1e-4f);

    circle->Init();

    ASSERT_EQ(holder.transform().childCount(), 4);
    // Four points are 90 degrees apart, starting on +x and turning towards +z: centre x 1 + radius
    // 2 gives 3, then centre z 2 + 2 gives 4.
    const glm::vec3 expected[] = {
        {3.f, 0.f, 2.f}, {1.f, 0.f, 4.f}, {-1.f, 0.f, 2.f}, {1.f, 0.f, 0.f}};
    for (int i = 0; i < 4; ++i) {
        const engine::Transform* marker = holder.transform().GetChild(i);
        EXPECT_NEAR(glm::distance(marker->position(), expected[i]), 0.f, 1e-4f) << i;
        EXPECT_NE(marker->gameObject().GetComponent<engine::MeshRenderer>(), nullptr);
    }
}

TEST_F(CircleLayoutTest, NoPointsMakeNoMarkers) {
    engine::GameObject& holder = runtime.CreateGameObject("Circle");
    auto* circle = holder.AddComponent<InitPosByCircle>();
    circle->numPoints = 0;
    Frames(1);
    circle->Init();
    EXPECT_EQ(holder.transform().childCount(), 0);
}

TEST_F(CircleLayoutTest, RandomPointsLieInsideTheCircleInWorldSpace) {
    engine::GameObject& holder = runtime.CreateGameObject("Points");
    holder.transform().SetPosition({5.f, 1.f, 40.f});
    auto* points = holder.AddComponent<GenerateCirclePoints>();
    Frames(1);

    ASSERT_EQ(points->points.size(), 60u);
    for (const glm::vec3& p : points->points) {
        // The points take the holder's height, so the distance is measured in x and z only.
        EXPECT_FLOAT_EQ(p.y, 1.f);
        EXPECT_LE(glm::distance(glm::vec2(p.x, p.z), glm::vec2(5.f, 40.f)), 14.f + 1e-4f);
    }
    // A second call replaces the 60 points instead of adding to them.
    points->totalPoints = 3;
    points->GeneratePoints();
    EXPECT_EQ(points->points.size(), 3u);
}

}  // namespace circle_layout_test
}  // namespace game::test
