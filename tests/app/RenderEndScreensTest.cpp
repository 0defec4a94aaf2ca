/*
 * Checks that an end screen's gold box fully covers the HUD's gold number. The game is booted, an
 * end screen is pushed over the HUD, and the brightness inside the box is summed in two frames
 * that differ, as far as the test goes, only in the HUD's text. Equal sums mean none of the HUD's
 * number reaches the picture. The test runs once for each panel type listed at the end.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/GamePanel.h"
#include "game/ui/InfinityFailPanel.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/WinPanel.h"
#include "tests/app/RenderedGame.h"

namespace app {
namespace render_end_screens_test {

// The end screens drawn over the run's HUD in an offscreen window.
class RenderEndScreensTest : public test::RenderedGameTest,
                             public testing::WithParamInterface<game::UIPanelType> {
protected:
    void SetUp() override { Boot({{"Level", 3}, {"GameGold", 4'321}, {"TutorialPro", 99}}); }

    // The summed brightness inside a widget's rectangle.
    long BrightnessIn(const test::Frame& frame, const engine::Component& widget) const {
        // Corners 0 and 2 are diagonally opposite, so they span the whole rectangle once turned
        // into window coordinates.
        const auto corners =
            widget.gameObject().GetComponent<engine::RectTransform>()->GetWorldCorners();
        long sum = 0;
        frame.Count(ToWindow(glm::vec2(corners[0])), ToWindow(glm::vec2(corners[2])),
                    [&sum](auto rgb) {
                        // The callback is used for its side effect: a pixel of (10, 20, 30) adds
                        // 60, and the count itself is dropped.
                        sum += rgb[0] + rgb[1] + rgb[2];
                        return true;
                    });
        return sum;
    }
};

// The screen's own gold box stands where the HUD's does: the HUD's number under it must not show
// through beside the screen's.
TEST_P(RenderEndScreensTest, TheScreensGoldBoxHidesTheHudsGoldUnderIt) {
    // The HUD has to be fetched before the push, while it is still the top panel.
    auto* hud = dynamic_cast<game::GamePanel*>(game::UIPanelManager::GetTopPanel());
    ASSERT_NE(hud, nullptr);
    game::BasePanel* const screen =
        game::UIPanelManager::PushPanel(GetParam(), game::UIPanelLayer::Middle_1);
    ASSERT_NE(screen, nullptr);
    Seconds(0.5);
    const engine::Image* box = nullptr;
    // Each screen type keeps its box in its own class. A panel type added to the list without a
    // branch here leaves box null and fails the assertion below.
    if (const auto* win = dynamic_cast<const game::WinPanel*>(screen)) {
        box = win->m_Img_bg.Get();
    } else if (const auto* fail = dynamic_cast<const game::InfinityFailPanel*>(screen)) {
        box = fail->m_Img_bg.Get();
    }
    ASSERT_NE(box, nullptr);

    const long before = BrightnessIn(Draw(), *box);
    hud->m_Txt_gold->SetText("9999");
    const long after = BrightnessIn(Draw(), *box);
    EXPECT_EQ(after, before) << "the HUD's gold shows through the screen's gold box";
    Keep(std::string(game::UIPanelTypeName(GetParam())) + ".png");
}

INSTANTIATE_TEST_SUITE_P(Screens, RenderEndScreensTest,
                         testing::Values(game::UIPanelType::WinPanel,
                                         game::UIPanelType::InfinityFailPanel),
                         [](const testing::TestParamInfo<game::UIPanelType>& info) {
                             // GoogleTest needs these names to be unique and made of letters,
                             // digits or underscores.
                             return std::string(game::UIPanelTypeName(info.param));
                         });

}  // namespace render_end_screens_test
}  // namespace app
