/*
 * Checks how a rectangle is laid out from its anchors, pivot, size delta and anchored position,
 * and how these stay in step with the transform. The tests share a 400x200 parent, so expected
 * values can be worked out from its edges at 200 and 100 from the centre. A table covers the basic
 * layouts; later tests change one input at a time, such as the parent's size, the pivot or the
 * parent itself, and check what is kept and what moves.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace rect_transform_test {

void ExpectNear(glm::vec2 actual, glm::vec2 expected, const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// A 400x200 root rectangle centred on the origin: its rect spans (-200,-100)..(200,100).
class RectTransformTest : public testing::Test {
protected:
    // With no parent rectangle to stretch over, the size delta is the whole size. The body runs
    // after the members are initialised, so the parent exists by then.
    RectTransformTest() { parent.SetSizeDelta({400.f, 200.f}); }

    RectTransform& Child(const std::string& name, RectTransform& under) {
        return CreateUiObject(runtime, name, &under.transform());
    }

    Runtime runtime;
    RectTransform& parent = CreateUiObject(runtime, "parent");
};

// The first row of vectors is set on the child and the second is expected back. The expected
// rectangle is measured from the child's own pivot, the local position from the parent's pivot,
// here its centre.
struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    glm::vec2 rectMin, rectSize, localPosition;
};

TEST_F(RectTransformTest, LaysOutInParentRect) {
    // Size is the span between the anchors plus the size delta, and the rectangle starts at minus
    // pivot times size. For the full stretch that is 400 - 20 by 200 - 40 = 380x160, starting at
    // (-190,-80). For the top-left pivot the anchor point is (-200,100), and adding (10,-10) gives
    // (-190,90).
    const LayoutCase cases[] = {
        {"centre point",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {100, 50},
         {10, 20},
         {-50, -25},
         {100, 50},
         {10, 20}},
        {"bottom-left corner",
         {0, 0},
         {0, 0},
         {0, 0},
         {100, 50},
         {5, 5},
         {0, 0},
         {100, 50},
         {-195, -95}},
        {"top-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {100, 50},
         {-10, -10},
         {-100, -50},
         {100, 50},
         {190, 90}},
        {"full stretch with margins",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {-20, -40},
         {0, 0},
         {-190, -80},
         {380, 160},
         {0, 0}},
        {"horizontal stretch, bottom pivot",
         {0, .5f},
         {1, .5f},
         {.5f, 0},
         {0, 30},
         {0, -10},
         {-200, 0},
         {400, 30},
         {0, -10}},
        {"stretch, top-left pivot",
         {0, 0},
         {1, 1},
         {0, 1},
         {-20, -20},
         {10, -10},
         {0, -180},
         {380, 180},
         {-190, 90}},
    };
    for (const LayoutCase& c : cases) {
        RectTransform& child = Child(c.name, parent);
        child.SetAnchors(c.anchorMin, c.anchorMax);
        child.SetPivot(c.pivot);
        child.SetSizeDelta(c.sizeDelta);
        child.SetAnchoredPosition(c.anchoredPosition);
        ExpectNear(child.rect().min, c.rectMin, c.name);
        ExpectNear(child.rect().size, c.rectSize, c.name);
        ExpectNear(glm::vec2(child.transform().localPosition()), c.localPosition, c.name);
        // Reading the value back shows that it survives the trip through the local position.
        ExpectNear(child.anchoredPosition(), c.anchoredPosition, c.name);
    }
}

TEST_F(RectTransformTest, FieldOrderDoesNotMatter) {
    RectTransform& a = Child("a", parent);
    // The position is set while the anchors are still at the centre. It must be kept as an offset
    // and applied again when the anchors move, ending at 200 - 10 and 100 - 10 like the child set
    // up in the other order.
    a.SetAnchoredPosition({-10, -10});
    a.SetSizeDelta({100, 50});
    a.SetPivot({1, 1});
    a.SetAnchors({1, 1}, {1, 1});
    RectTransform& b = Child("b", parent);
    b.SetAnchors({1, 1}, {1, 1});
    b.SetPivot({1, 1});
    b.SetSizeDelta({100, 50});
    b.SetAnchoredPosition({-10, -10});
    ExpectNear(glm::vec2(a.transform().localPosition()), {190, 90});
    ExpectNear(glm::vec2(b.transform().localPosition()), {190, 90});
}

TEST_F(RectTransformTest, TransformIsTheSourceOfPosition) {
    RectTransform& child = Child("child", parent);
    child.SetAnchors({1, 1}, {1, 1});
    child.transform().SetLocalPosition({150, 60, 7});
    // The anchor is the parent's corner at (200,100), so 150 - 200 = -50 and 60 - 100 = -40.
    // Setting (-20,-30) then goes the other way, to (180,70).
    ExpectNear(child.anchoredPosition(), {-50, -40});

    child.SetAnchoredPosition({-20, -30});
    EXPECT_EQ(child.transform().localPosition(), glm::vec3(180, 70, 7));  // z untouched
}

TEST_F(RectTransformTest, ResizingAParentKeepsChildrenAnchored) {
    RectTransform& panel = Child("panel", parent);
    panel.SetAnchors({0, 0}, {1, 1});
    panel.SetSizeDelta({0, 0});
    RectTransform& corner = Child("corner", panel);
    corner.SetAnchors({1, 1}, {1, 1});
    corner.SetPivot({1, 1});
    corner.SetSizeDelta({40, 40});
    corner.SetAnchoredPosition({-5, -5});
    RectTransform& middle = Child("middle", panel);
    middle.SetAnchoredPosition({30, 0});

    // The change has to pass through the stretched panel to its children. The panel's corner moves
    // to (400,300), and the corner child keeps its 5 units from it, at (395,295). The middle child
    // is anchored to the centre, which does not move.
    parent.SetSizeDelta({800, 600});

    ExpectNear(panel.size(), {800, 600});
    ExpectNear(corner.anchoredPosition(), {-5, -5});
    ExpectNear(glm::vec2(corner.GetWorldCorners()[2]), {395, 295});  // top-right corner
    ExpectNear(glm::vec2(middle.transform().position()), {30, 0});
}

TEST_F(RectTransformTest, PivotAndAnchorChangesKeepAnchoredPosition) {
    RectTransform& child = Child("child", parent);
    child.SetSizeDelta({100, 100});
    child.SetAnchoredPosition({10, 0});
    // The anchored position stays, so the rectangle itself shifts: its lower-left corner goes from
    // (-50,-50) to (0,0) around the pivot.
    child.SetPivot({0, 0});
    ExpectNear(child.anchoredPosition(), {10, 0});
    ExpectNear(child.rect().min, {0, 0});
    child.SetAnchors({0, 0}, {0, 0});
    ExpectNear(child.anchoredPosition(), {10, 0});
    // The anchor is now the lower-left corner at (-200,-100), and the kept offset of (10,0) is
    // added to it.
    ExpectNear(glm::vec2(child.transform().localPosition()), {-190, -100});
}

TEST_F(RectTransformTest, SetSizeWorksWithStretchedAnchors) {
    RectTransform& child = Child("child", parent);
    child.SetAnchors({0, 0}, {1, 0.5f});
    child.SetSize({250, 40});
    ExpectNear(child.size(), {250, 40});
    // The anchors span 400 by 100, so the delta must be 250 - 400 = -150 and 40 - 100 = -60 to
    // reach the asked size.
    ExpectNear(child.sizeDelta(), {-150, -60});
}

TEST_F(RectTransformTest, ReparentingKeepsAnchoredOrWorldPosition) {
    RectTransform& other = CreateUiObject(runtime, "other");
    other.SetSizeDelta({100, 100});
    other.transform().SetLocalPosition({1000, 0, 0});
    RectTransform& child = Child("child", parent);
    child.SetAnchors({0, 0}, {0, 0});
    child.SetAnchoredPosition({20, 20});

    ASSERT_TRUE(child.SetParent(&other.transform(), false));
    ExpectNear(child.anchoredPosition(), {20, 20});
    // With false the offset is kept and the child moves in the world. The new parent's lower-left
    // corner lies 50 left of and below its centre at (1000,0), and the offset of 20 is added to
    // that.
    ExpectNear(glm::vec2(child.transform().position()), {1000 - 50 + 20, -50 + 20});

    const glm::vec3 world = child.transform().position();
    // With true the world position is kept instead, and the offset changes to suit the new parent.
    ASSERT_TRUE(child.SetParent(&parent.transform(), true));
    ExpectNear(glm::vec2(child.transform().position()), glm::vec2(world));
}

TEST_F(RectTransformTest, NonFiniteValuesAreRefused) {
    RectTransform& child = Child("child", parent);
    child.SetSizeDelta({30, 40});
    child.SetAnchoredPosition({1, 2});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // One bad component refuses the whole call: the valid 1 here must not replace the stored
    // height of 40. The anchors and pivot were not set before, so they keep their default of one
    // half.
    child.SetSizeDelta({nan, 1});
    child.SetAnchoredPosition({1, inf});
    child.SetAnchors({nan, 0}, {1, 1});
    child.SetPivot({inf, 0});
    ExpectNear(child.sizeDelta(), {30, 40});
    ExpectNear(child.anchoredPosition(), {1, 2});
    ExpectNear(child.anchorMin(), {.5f, .5f});
    ExpectNear(child.pivot(), {.5f, .5f});
}

}  // namespace rect_transform_test
}  // namespace engine
