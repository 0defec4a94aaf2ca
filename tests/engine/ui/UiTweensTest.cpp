/*
 * Runs the UI tween helpers on real widgets and checks the values partway through. The tests
 * advance time only by ticking their own manager, never by stepping the scene, so half a second of
 * a one-second linear tween lands exactly halfway. The manager has to be registered as the current
 * one before a helper is called.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

namespace engine {
namespace ui_tweens_test {

using test::UiScene;

// Linear tweens of one second, ticked by hand on a registered manager.
class UiTweensTest : public testing::Test {
protected:
    // `previous_` is declared last, so `tweens` is already constructed when its address is
    // registered.
    UiTweensTest() : previous_(SetCurrentTweens(&tweens)) {}
    // Restores the earlier manager before the members are destroyed, so the current pointer never
    // refers to a dead manager.
    ~UiTweensTest() override { SetCurrentTweens(previous_); }

    void Tick(float dt) {
        TimeState time;
        // Sets both clocks, so a tween advances by `dt` whichever of them it follows.
        time.deltaTime = time.unscaledDeltaTime = dt;
        tweens.Tick(time);
    }

    UiScene scene;
    TweenManager tweens;
    Image& image = scene.AddImage("image", scene.root(), {100, 100});

private:
    TweenManager* previous_;
};

TEST_F(UiTweensTest, FadeColourAndFillMoveHalfWay) {
    image.SetFillAmount(0.f);
    DoFade(image, 0.f, 1.f).SetEase(Ease::Linear);
    DoFillAmount(image, 1.f, 1.f).SetEase(Ease::Linear);
    CanvasGroup& group = *image.gameObject().AddComponent<CanvasGroup>();
    DoFade(group, 0.5f, 1.f).SetEase(Ease::Linear);
    Tick(0.5f);
    EXPECT_NEAR(image.alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(image.fillAmount(), 0.5f, 1e-4f);
    // The group goes from 1 to 0.5, so halfway is 0.75.
    EXPECT_NEAR(group.alpha(), 0.75f, 1e-4f);

    DoColor(image, {0.f, 0.f, 1.f, 1.f}, 1.f).SetEase(Ease::Linear);
    Tick(0.f);  // starts from the current colour
    Tick(0.5f);
    // Red goes from white's 1 to 0 and blue stays 1. Alpha is not compared, as the fade started
    // above is still running on it.
    EXPECT_NEAR(image.color().r, 0.5f, 1e-4f);
    EXPECT_NEAR(image.color().b, 1.f, 1e-4f);
}

TEST_F(UiTweensTest, AnchoredPositionTweensMoveTheTransform) {
    RectTransform& rect = image.rectTransform();
    // Anchored to the parent's top right corner, so positions count back from there.
    rect.SetAnchors({1, 1}, {1, 1});
    rect.SetAnchoredPosition({-100, -100});
    DoAnchorPos(rect, {-300, -100}, 1.f).SetEase(Ease::Linear);
    // Both tweens run on one position: x comes from the first, -100 to -300, and y from the
    // second, -100 to -500.
    DoAnchorPosY(rect, -500.f, 1.f).SetEase(Ease::Linear);
    Tick(0.5f);
    EXPECT_NEAR(rect.anchoredPosition().x, -200.f, 1e-3f);
    EXPECT_NEAR(rect.anchoredPosition().y, -300.f, 1e-3f);
    // The parent's origin is its centre, so its right edge lies at 360 and the rectangle at 160.
    EXPECT_NEAR(rect.transform().localPosition().x, 360.f - 200.f, 1e-3f);
}

TEST_F(UiTweensTest, TweenDiesWithItsWidget) {
    DoFade(image, 0.f, 1.f);
    EXPECT_EQ(tweens.aliveCount(), 1u);
    scene.runtime.DestroyImmediate(&image.gameObject());
    Tick(0.5f);
    // Counted after a tick, because that is when the tween must notice that its image is gone.
    EXPECT_EQ(tweens.aliveCount(), 0u);
}

}  // namespace ui_tweens_test
}  // namespace engine
