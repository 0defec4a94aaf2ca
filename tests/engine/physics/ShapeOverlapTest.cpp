/*
 * Checks the overlap tests and distance functions for boxes, spheres and capsules. Hand-placed
 * pairs go through PlaceShape and then ShapesOverlap, mostly just inside or just outside the point
 * of contact. The segment distances are compared with brute-force sampling over random input, and
 * the box overlap test with the point-box distance. Those last checks lean on the point distance
 * functions as their reference, so an error there can show up as a failure in the functions built
 * around them.
 */
#include "engine/physics/ShapeOverlap.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

namespace engine {
namespace shape_overlap_test {

const glm::quat kIdentity(1.f, 0.f, 0.f, 0.f);

// Takes degrees. glm applies the X turn first, then Y, then Z, all about the fixed axes. So
// Euler(0, 45, 90) lays a capsule along X: the Y turn leaves its Y axis alone, and the Z turn then
// takes that axis to -X.
glm::quat Euler(float xDeg, float yDeg, float zDeg) {
    return glm::quat(glm::radians(glm::vec3(xDeg, yDeg, zDeg)));
}

// Puts a local shape into the world with a position and a rotation only; no scale is involved, so
// sizes in the cases below are world sizes.
WorldShape Placed(const Shape& shape, const glm::vec3& at, const glm::quat& rotation = kIdentity) {
    return PlaceShape(shape, {at, rotation});
}

// One pair of shapes with their world poses and the expected answer. The name also becomes the
// test name, so it must be unique and made of letters, digits or underscores.
struct OverlapCase {
    std::string name;
    Shape a;
    glm::vec3 atA;
    glm::quat rotA;
    Shape b;
    glm::vec3 atB;
    glm::quat rotB;
    bool overlaps;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OverlapCase. Without it, a failing case would be printed as raw bytes instead of its name.
void PrintTo(const OverlapCase& c, std::ostream* os) {
    *os << c.name;
}

class ShapePairs : public testing::TestWithParam<OverlapCase> {};

// Each mixed pair is listed in one order only, such as box before sphere, so the swapped call is
// what covers sphere before box. Exact contact counts as overlap: two balls of radius 0.5 with
// centres 1 apart are expected to touch.
TEST_P(ShapePairs, OverlapMatchesGeometryInBothArgumentOrders) {
    const OverlapCase& c = GetParam();
    const WorldShape a = Placed(c.a, c.atA, c.rotA);
    const WorldShape b = Placed(c.b, c.atB, c.rotB);
    EXPECT_EQ(ShapesOverlap(a, b), c.overlaps);
    EXPECT_EQ(ShapesOverlap(b, a), c.overlaps);
}

// Box takes half extents, so this cube has sides of length 1 and its faces lie 0.5 from the
// centre.
const Shape kUnitBox = Shape::Box(glm::vec3(0.5f));
// Two of these meet at a centre distance of 1, and one meets a face of the unit box at the same
// distance, hence the many cases at 0.99 and 1.01.
const Shape kBall = Shape::Sphere(0.5f);
// Radius 0.5, core segment from y = -1 to y = 1: two units of straight side.
const Shape kPill = Shape::Capsule(0.5f, 1.f);
const float kDiagonal = std::sqrt(2.f);  // 45-degree box corner reach is 0.5 * sqrt(2)

// Most offsets are the contact distance plus or minus a small margin. A pill above the box touches
// at 0.5 + 1 + 0.5 = 2, so 1.99 overlaps and 2.01 does not. A cube turned by 45 degrees reaches
// 0.707, so it meets an upright one at 1.207. A ball at (0.9, 0.9, 0) is 0.4 past the box on two
// axes, and the gap of 0.566 exceeds its radius. Balls made from zero-length capsules at (0.7,
// 0.7, 0) are 0.99 apart and overlap.
INSTANTIATE_TEST_SUITE_P(
    AllPairs, ShapePairs,
    testing::Values(
        // Sphere-sphere.
        OverlapCase{
            "SpheresApart", kBall, {0, 0, 0}, kIdentity, kBall, {1.01f, 0, 0}, kIdentity, false},
        OverlapCase{
            "SpheresTouching", kBall, {0, 0, 0}, kIdentity, kBall, {0, 1.f, 0}, kIdentity, true},
        OverlapCase{"SpheresNested",
                    Shape::Sphere(2.f),
                    {0, 0, 0},
                    kIdentity,
                    kBall,
                    {0.3f, 0, 0},
                    kIdentity,
                    true},
        // Box-box, face, rotated and edge-edge configurations.
        OverlapCase{"BoxesFaceApart",
                    kUnitBox,
                    {0, 0, 0},
                    kIdentity,
                    kUnitBox,
                    {0, 0, 1.01f},
                    kIdentity,
                    false},
        OverlapCase{"BoxesFaceTouching",
                    kUnitBox,
                    {0, 0, 0},
                    kIdentity,
                    kUnitBox,
                    {1.f, 0, 0},
                    kIdentity,
                    true},
        OverlapCase{"BoxRotatedCornerReaches",
                    kUnitBox,
                    {0, 0, 0},
                    kIdentity,
                    kUnitBox,
                    {0.5f + 0.5f * kDiagonal - 0.01f, 0, 0},
                    Euler(0, 45, 0),
                    true},
        OverlapCase{"BoxRotatedCornerShort",
                    kUnitBox,
                    {0, 0, 0},
                    kIdentity,
                    kUnitBox,
                    {0.5f + 0.5f * kDiagonal + 0.01f, 0, 0},
                    Euler(0, 45, 0),
                    false},
        // Two ridges crossing at right angles, one on top of the other: only the cross axis of
        // the two ridge edges separates them, none of the six face axes does.
        OverlapCase{"BoxesEdgeEdgeApart",
                    kUnitBox,
                    {0, 0, 0},
                    Euler(45, 0, 0),
                    kUnitBox,
                    {0.1f, kDiagonal + 0.02f, -0.1f},
                    Euler(0, 0, 45),
                    false},
        OverlapCase{"BoxesEdgeEdgeMeet",
                    kUnitBox,
                    {0, 0, 0},
                    Euler(45, 0, 0),
                    kUnitBox,
                    {0.1f, kDiagonal - 0.02f, -0.1f},
                    Euler(0, 0, 45),
                    true},
        OverlapCase{"ThinPlateInsideBox",
                    Shape::Box({2, 2, 2}),
                    {0, 0, 0},
                    kIdentity,
                    Shape::Box({0.1f, 0.1f, 0.f}),
                    {0.5f, 0.5f, 0.5f},
                    Euler(10, 20, 30),
                    true},
        // Box-sphere.
        OverlapCase{"SphereNearFace",
                    kUnitBox,
                    {0, 0, 0},
                    kIdentity,
                    kBall,
                    {0.99f, 0, 0},
                    kIdentity,
                    true},
        OverlapCase{"SphereOffFace",
                    kUnitBox,
                    {0, 0, 0},
                    kIdentity,
                    kBall,
                    {1.01f, 0, 0},
                    kIdentity,
                    false},
        // The box's AABB reaches the sphere but the rounded corner gap does not.
        OverlapCase{"SphereOffCorner",
                    kUnitBox,
                    {0, 0, 0},
                    kIdentity,
                    kBall,
                    {0.9f, 0.9f, 0.f},
                    kIdentity,
                    false},
        OverlapCase{"SphereOnRotatedBoxCorner",
                    kUnitBox,
                    {0, 0, 0},
                    Euler(0, 0, 45),
                    kBall,
                    {0.5f * kDiagonal + 0.49f, 0, 0},
                    kIdentity,
                    true},
        OverlapCase{"SphereInsideBox",
                    Shape::Box({3, 3, 3}),
                    {0, 0, 0},
                    kIdentity,
                    kBall,
                    {1, 1, 1},
                    kIdentity,
                    true},
        // Box-capsule.
        OverlapCase{"CapsuleSideOnFace",
                    kUnitBox,
                    {0, 0, 0},
                    kIdentity,
                    kPill,
                    {0.99f, 0, 0},
                    kIdentity,
                    true},
        OverlapCase{"CapsuleSideOffFace",
                    kUnitBox,
                    {0, 0, 0},
                    kIdentity,
                    kPill,
                    {1.01f, 0, 0},
                    kIdentity,
                    false},
        OverlapCase{"CapsuleCapAboveBox",
                    kUnitBox,
                    {0, 0, 0},
                    kIdentity,
                    kPill,
                    {0, 1.99f, 0},
                    kIdentity,
                    true},
        OverlapCase{"CapsuleCapClearOfBox",
                    kUnitBox,
                    {0, 0, 0},
                    kIdentity,
                    kPill,
                    {0, 2.01f, 0},
                    kIdentity,
                    false},
        // Lying capsule whose segment passes diagonally over a box corner region.
        OverlapCase{"CapsuleAcrossCornerClear",
                    kUnitBox,
                    {0, 0, 0},
                    kIdentity,
                    kPill,
                    {1.2f, 0, 1.2f},
                    Euler(0, 45, 90),
                    false},
        OverlapCase{"CapsuleAcrossCornerTouching",
                    kUnitBox,
                    {0, 0, 0},
                    kIdentity,
                    kPill,
                    {1.f, 0, 1.f},
                    Euler(0, 45, 90),
                    true},
        OverlapCase{"CapsuleThroughBox",
                    kUnitBox,
                    {0, 0, 0},
                    Euler(30, 0, 0),
                    Shape::Capsule(0.01f, 5.f),
                    {0.2f, 0, 0.1f},
                    Euler(0, 0, 90),
                    true},
        // Sphere-capsule.
        OverlapCase{"SphereBesideCapsule",
                    kBall,
                    {0.99f, 0.8f, 0},
                    kIdentity,
                    kPill,
                    {0, 0, 0},
                    kIdentity,
                    true},
        OverlapCase{"SphereOffCapsuleSide",
                    kBall,
                    {1.01f, 0.8f, 0},
                    kIdentity,
                    kPill,
                    {0, 0, 0},
                    kIdentity,
                    false},
        OverlapCase{"SphereOffCapsuleCap",
                    kBall,
                    {0.6f, 1.85f, 0},
                    kIdentity,
                    kPill,
                    {0, 0, 0},
                    kIdentity,
                    false},
        // Capsule-capsule.
        OverlapCase{"CapsulesCrossing",
                    kPill,
                    {0, 0, 0},
                    kIdentity,
                    kPill,
                    {0, 0, 0.99f},
                    Euler(0, 0, 90),
                    true},
        OverlapCase{"CapsulesCrossingApart",
                    kPill,
                    {0, 0, 0},
                    kIdentity,
                    kPill,
                    {0, 0, 1.01f},
                    Euler(0, 0, 90),
                    false},
        OverlapCase{"CapsulesParallelApart",
                    kPill,
                    {0, 0, 0},
                    kIdentity,
                    kPill,
                    {1.01f, 0.5f, 0},
                    kIdentity,
                    false},
        OverlapCase{"CapsulesParallelTouching",
                    kPill,
                    {0, 0, 0},
                    kIdentity,
                    kPill,
                    {0.99f, 0.5f, 0},
                    kIdentity,
                    true},
        OverlapCase{
            "CapsulesEndToEnd", kPill, {0, 0, 0}, kIdentity, kPill, {0, 2.99f, 0}, kIdentity, true},
        OverlapCase{"ZeroLengthCapsulesAreSpheres",
                    Shape::Capsule(0.5f, 0.f),
                    {0, 0, 0},
                    kIdentity,
                    Shape::Capsule(0.5f, 0.f),
                    {0.7f, 0.7f, 0},
                    kIdentity,
                    true}),
    [](const testing::TestParamInfo<OverlapCase>& info) { return info.param.name; });

// Dense sampling along the segment approximates the exact distance from above.
float SampledSegmentBoxDistanceSq(const glm::vec3& start, const glm::vec3& end,
                                  const WorldShape& box) {
    // The start point is the first sample, which is why the loop begins at 1; its last round has t
    // = 1 and covers the end. As the minimum over some points of the segment, the result cannot
    // fall below the true distance except by rounding.
    float best = PointBoxDistanceSq(start, box);
    constexpr int kSamples = 4000;
    for (int i = 1; i <= kSamples; ++i) {
        const float t = static_cast<float>(i) / kSamples;
        best = std::min(best, PointBoxDistanceSq(start + (end - start) * t, box));
    }
    return best;
}

TEST(SegmentBoxDistance, MatchesDenseSamplingForRandomSegmentsAndBoxes) {
    // A fixed seed makes a failing trial repeat on the same build. The order in which function
    // arguments draw their numbers is up to the compiler, so another one may test other shapes;
    // the checks hold for whichever values come out.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-3.f, 3.f);
    // These are half extents. The lower bound keeps every box solid, so flat boxes are not covered
    // here.
    std::uniform_real_distribution<float> size(0.05f, 1.5f);
    std::uniform_real_distribution<float> angle(-180.f, 180.f);
    for (int trial = 0; trial < 300; ++trial) {
        const WorldShape box = Placed(Shape::Box({size(random), size(random), size(random)}),
                                      {coordinate(random), coordinate(random), 0.f},
                                      Euler(angle(random), angle(random), angle(random)));
        const glm::vec3 start(coordinate(random), coordinate(random), coordinate(random));
        const glm::vec3 end(coordinate(random), coordinate(random), coordinate(random));
        // Roots are taken so that the tolerances below are plain lengths; on squared values the
        // same tolerance would mean something different for near and far pairs.
        const float exact = std::sqrt(SegmentBoxDistanceSq(start, end, box));
        const float sampled = std::sqrt(SampledSegmentBoxDistanceSq(start, end, box));
        // This side is tight: sampling can only overestimate, so an exact result above the sampled
        // one is wrong beyond the small allowance for rounding.
        EXPECT_LE(exact, sampled + 1e-4f) << "trial " << trial;
        // This side allows for the sample spacing. A segment in this cube is at most 6 * sqrt(3) =
        // 10.4 long, so 4000 samples lie at most 0.0026 apart and the closest point is within
        // 0.0013 of one. Fewer samples or a wider coordinate range would need a larger tolerance.
        EXPECT_NEAR(exact, sampled, 5e-3f) << "trial " << trial;
    }
}

TEST(SegmentSegmentDistance, MatchesDenseSamplingForRandomSegments) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(-2.f, 2.f);
    // Trials 0, 4, 8 and so on make the second segment 0.7 times the first in length and parallel
    // to it, where the closest pair of points need not be unique. Random draws alone would
    // practically never produce that.
    for (int trial = 0; trial < 200; ++trial) {
        const glm::vec3 a0(coordinate(random), coordinate(random), coordinate(random));
        const glm::vec3 a1(coordinate(random), coordinate(random), coordinate(random));
        const glm::vec3 b0(coordinate(random), coordinate(random), coordinate(random));
        // Every fourth segment is parallel to the first, the degenerate case of the solver.
        const glm::vec3 b1 =
            trial % 4 == 0 ? b0 + (a1 - a0) * 0.7f
                           : glm::vec3(coordinate(random), coordinate(random), coordinate(random));
        // Holds a squared distance until the root is taken below; starting at infinity lets the
        // first sample replace it.
        float sampled = INFINITY;
        constexpr int kSamples = 400;
        // Only the first segment is sampled, with both ends included. PointSegmentDistanceSq
        // solves the second one directly, so the error comes from one spacing alone and no nested
        // loop is needed.
        for (int i = 0; i <= kSamples; ++i) {
            const glm::vec3 p = a0 + (a1 - a0) * (static_cast<float>(i) / kSamples);
            sampled = std::min(sampled, PointSegmentDistanceSq(p, b0, b1));
        }
        const float exact = std::sqrt(SegmentSegmentDistanceSq(a0, a1, b0, b1));
        EXPECT_LE(exact, std::sqrt(sampled) + 1e-4f) << "trial " << trial;
        // Looser than the box test because the samples are coarser: a segment is at most 4 *
        // sqrt(3) = 6.93 long, 400 parts of it are 0.0173 each, and half of that, 0.0087, still
        // fits in 0.01.
        EXPECT_NEAR(exact, std::sqrt(sampled), 1e-2f) << "trial " << trial;
    }
}

// A zero-length segment has a squared length of zero, so a solver that divided by it would return
// NaN, and EXPECT_FLOAT_EQ fails on NaN.
TEST(SegmentSegmentDistance, DegenerateSegmentsArePoints) {
    const glm::vec3 p(1, 2, 3);
    // Both segments are points here, 2 apart along z, which gives the squared distance 4.
    EXPECT_FLOAT_EQ(SegmentSegmentDistanceSq(p, p, {1, 2, 5}, {1, 2, 5}), 4.f);
    // The closest point is (1, 0, 3), inside the segment and 2 below p, so the answer is again 4.
    // The next line swaps the arguments, so that the second segment is the degenerate one.
    EXPECT_FLOAT_EQ(SegmentSegmentDistanceSq(p, p, {0, 0, 3}, {4, 0, 3}), 4.f);
    EXPECT_FLOAT_EQ(SegmentSegmentDistanceSq({0, 0, 3}, {4, 0, 3}, p, p), 4.f);
}

// A tiny box overlaps a big one exactly when its centre is inside or within its own size of the
// big box; checked in both argument orders against the point-box distance.
TEST(BoxesOverlap, TinyBoxesAgreeWithPointDistance) {
    std::mt19937 random(3);
    std::uniform_real_distribution<float> coordinate(-2.f, 2.f);
    std::uniform_real_distribution<float> angle(-180.f, 180.f);
    // Its corners reach sqrt(1 + 0.16 + 0.49) = 1.28 from the centre, so in any orientation it
    // fits inside the range the points are drawn from. About one point in 29 falls inside the box,
    // which gives both answers a chance to occur.
    const Shape big = Shape::Box({1.f, 0.4f, 0.7f});
    // The farthest corner of the tiny box is sqrt(3) * 0.001 = 0.00173 from its centre. The limit
    // of 0.002 used below is just beyond that, so a point farther out cannot overlap in any
    // orientation.
    const float tinyHalf = 1e-3f;
    int checked = 0;
    for (int trial = 0; trial < 500; ++trial) {
        const WorldShape box =
            Placed(big, {0, 0, 0}, Euler(angle(random), angle(random), angle(random)));
        const glm::vec3 point(coordinate(random), coordinate(random), coordinate(random));
        // The comparisons with 0 below need this to be exactly zero for a point inside the box,
        // not merely small.
        const float distance = std::sqrt(PointBoxDistanceSq(point, box));
        if (distance > 0.f && distance < 2.f * tinyHalf) {
            continue;  // within the tiny box's own reach: depends on its orientation
        }
        // The tiny box gets its own random turn, so the two boxes share no axes in general and the
        // cross axes of their edges come into play.
        const WorldShape tiny = Placed(Shape::Box(glm::vec3(tinyHalf)), point,
                                       Euler(angle(random), angle(random), angle(random)));
        // With the narrow band skipped, a distance of zero means that the tiny box's centre lies
        // inside the big one, so they must overlap; any other distance left here is too large for
        // contact.
        EXPECT_EQ(BoxesOverlap(box, tiny), distance == 0.f) << "trial " << trial;
        EXPECT_EQ(BoxesOverlap(tiny, box), distance == 0.f) << "trial " << trial;
        ++checked;
    }
    // Guards against a test that passes by skipping: at most 99 of the 500 trials may fall into
    // the band. In practice the band is a very thin shell, so far fewer should.
    EXPECT_GT(checked, 400);
}

}  // namespace shape_overlap_test
}  // namespace engine
