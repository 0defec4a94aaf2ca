#include "game/ui/HollowMask.h"

#include <gtest/gtest.h>
#include <glm/common.hpp>

#include "tests/engine/ui/UiTestScene.h"

namespace game {
namespace hollow_mask_test {

// World (screen) box of a named part of the mask; mirrored corners count as their box.
struct Box {
    glm::vec2 lo;
    glm::vec2 hi;
};
Box PartBox(const HollowMask& mask, const char* name) {
    const engine::Transform* const part = mask.transform().Find(name);
    EXPECT_NE(part, nullptr) << name;
    if (!part) {
        return {};
    }
    const auto corners =
        part->gameObject().GetComponent<engine::RectTransform>()->GetWorldCorners();
    const glm::vec2 a(corners[0]);
    const glm::vec2 b(corners[2]);
    return {glm::min(a, b), glm::max(a, b)};
}

void ExpectBox(const Box& box, glm::vec2 lo, glm::vec2 hi, const char* what) {
    EXPECT_NEAR(box.lo.x, lo.x, 1e-3f) << what;
    EXPECT_NEAR(box.lo.y, lo.y, 1e-3f) << what;
    EXPECT_NEAR(box.hi.x, hi.x, 1e-3f) << what;
    EXPECT_NEAR(box.hi.y, hi.y, 1e-3f) << what;
}

// The dark parts follow the hole and the radius at the end of any frame that changed them.
TEST(HollowMaskTest, PartsFollowTheHoleAndTheRadiusFrameByFrame) {
    engine::test::UiScene scene;
    engine::RectTransform& hole = scene.Add("Hole", scene.root(), {200.f, 100.f});
    HollowMask& mask = *hole.gameObject().AddComponent<HollowMask>();
    mask.Radius = 20.f;
    scene.Step();
    const glm::vec2 screen = engine::test::UiScene::kScreen;
    ExpectBox(PartBox(mask, "Top"), {0.f, 690.f}, screen, "top strip");
    ExpectBox(PartBox(mask, "Left"), {0.f, 590.f}, {260.f, 690.f}, "left strip");
    ExpectBox(PartBox(mask, "TopLeft"), {260.f, 670.f}, {280.f, 690.f}, "top-left corner");

    hole.SetAnchoredPosition({100.f, -200.f});
    scene.Step();
    ExpectBox(PartBox(mask, "Top"), {0.f, 490.f}, screen, "top strip, moved");
    ExpectBox(PartBox(mask, "Right"), {560.f, 390.f}, {720.f, 490.f}, "right strip, moved");

    scene.Step();  // nothing changed: the parts stay
    ExpectBox(PartBox(mask, "Bottom"), {0.f, 0.f}, {720.f, 390.f}, "bottom strip, unchanged");

    mask.Radius = 40.f;
    scene.Step();
    ExpectBox(PartBox(mask, "BottomRight"), {520.f, 390.f}, {560.f, 430.f}, "corner, new radius");
}

}  // namespace hollow_mask_test
}  // namespace game
