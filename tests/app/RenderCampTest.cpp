/*
 * Checks that the camp, offline and options screens really show their parts, by reading pixels and
 * not just object state. Each test taps its way from the lobby to a panel, then measures the
 * brightness around a part with the part shown and hidden. A clear difference means the part was
 * drawn. Each test also keeps a picture of its screen.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/camp/CampingManager.h"
#include "game/camp/OfflinePanel.h"
#include "game/camp/Worker.h"
#include "game/ui/GamePanel.h"
#include "game/ui/OptionsPanel.h"
#include "game/ui/UIPanelManager.h"
#include "tests/app/RenderedGame.h"

namespace app {
namespace render_camp_test {

// The lobby's camp, offline and settings screens drawn in an offscreen window.
class RenderCampTest : public test::RenderedGameTest {
protected:
    void SetUp() override {
        // The stored state the tests count on: camp level 3 selects the house, and 6 * 3600 + 754
        // = 22354 s online read as 6:12:34 on the offline timer.
        Boot({{"Level", 6},
              {"TutorialPro", 2},
              {"GameGold", 23'450},
              {"CampLv", 3},
              {"Food", 1'260},
              {"Waste", 1'740},
              {"CampGold", 386},
              {"OfflineLv", 5},
              {"OnlineTime", 6 * 3600 + 754}});
        hud_ = dynamic_cast<game::GamePanel*>(game::UIPanelManager::GetTopPanel());
    }
    // The brightness around a widget, drawn with and without it.
    std::pair<long, long> WithAndWithout(const engine::Component& widget) {
        // Both measurements take the same place on the window, so only the widget itself can make
        // the difference. It is active again afterwards, so a widget that was hidden before the
        // call would end up shown.
        const long with = Draw().Brightness(OnWindow(widget), 6);
        widget.gameObject().SetActive(false);
        const long without = Draw().Brightness(OnWindow(widget), 6);
        widget.gameObject().SetActive(true);
        return {with, without};
    }
    // The brightness around an object's place, drawn with and without it.
    std::pair<long, long> WithAndWithout(engine::GameObject& object, const glm::vec3& at) {
        // For objects in the scene rather than on the canvas: the caller gives the world point to
        // look at, such as a little above the object's origin.
        const long with = Draw().Brightness(OnWindow(at), 3);
        object.SetActive(false);
        const long without = Draw().Brightness(OnWindow(at), 3);
        object.SetActive(true);
        return {with, without};
    }

    game::GamePanel* hud_ = nullptr;
};

TEST_F(RenderCampTest, TheCampShowsItsLevelsBuildingsAndItsWorkers) {
    Tap(hud_->m_Btn_camp.Get());
    ASSERT_TRUE(TopIs("CampPanel"));
    Seconds(4.0);  // the workers are on their way
    game::CampingManager& camp = game::CampingManager::Instance();
    // Houses are indexed from 0, so level 3 is at 2 and level 2 at 1.
    engine::GameObject* house = camp.houseLvObjs.at(2).Get();
    ASSERT_NE(house, nullptr);
    EXPECT_TRUE(house->activeSelf()) << "level 3's house";
    EXPECT_FALSE(camp.houseLvObjs.at(1)->activeSelf());
    const auto [withHouse, withoutHouse] =
        WithAndWithout(*house, house->transform().position() + glm::vec3(0, 1, 0));
    // The absolute difference is used because a part may be darker or brighter than what lies
    // behind it.
    EXPECT_GT(std::abs(withHouse - withoutHouse), 500) << "the house is drawn";

    std::vector<game::Worker*> workers;
    runtime_->FindObjectsOfType(workers);
    ASSERT_EQ(workers.size(), 2u);
    for (game::Worker* worker : workers) {
        const auto [with, without] = WithAndWithout(
            worker->gameObject(), worker->transform().position() + glm::vec3(0, 0.4f, 0));
        EXPECT_GT(std::abs(with - without), 200) << worker->gameObject().name() << " is drawn";
    }
    // The last picture was taken with a worker hidden, so the camp is drawn once more before it is
    // kept.
    Draw();
    Keep("camp.png");
}

TEST_F(RenderCampTest, TheOfflinePanelShowsItsTimerGoldAndChests) {
    Tap(hud_->m_Btn_offline.Get());
    ASSERT_TRUE(TopIs("OfflinePanel"));
    auto* offline = dynamic_cast<game::OfflinePanel*>(game::UIPanelManager::GetTopPanel());
    ASSERT_NE(offline, nullptr);
    Step();
    // Six hours at offline level 5: hours 1 to 4 give copper, 5 and 6 copper or silver.
    EXPECT_GE(offline->_copperCount, 4);
    EXPECT_EQ(offline->_goldCount, 0);
    EXPECT_EQ(offline->m_Txt_time->text().substr(0, 2), "6:");
    EXPECT_EQ(offline->m_Txt_maxH->text(), "Maximum: 9H");
    for (const auto& box : {offline->m_Img_box1, offline->m_Img_box2, offline->m_Img_box3}) {
        // The gold chest's box is shown even though no gold chest was earned.
        ASSERT_TRUE(box->gameObject().activeInHierarchy()) << "all three kinds at level 5";
        const auto [with, without] = WithAndWithout(*box);
        EXPECT_GT(std::abs(with - without), 2000) << box->gameObject().name() << " is drawn";
    }
    const auto [withGold, withoutGold] = WithAndWithout(*offline->m_Txt_gold);
    EXPECT_GT(std::abs(withGold - withoutGold), 2000) << "the gold to claim is drawn";
    // Drawn again because the gold text was hidden in the last measurement.
    Draw();
    Keep("offline.png");
}

TEST_F(RenderCampTest, TheOptionsPanelShowsItsSwitches) {
    Tap(hud_->m_Btn_setting.Get());
    ASSERT_TRUE(TopIs("OptionsPanel"));
    auto* options = dynamic_cast<game::OptionsPanel*>(game::UIPanelManager::GetTopPanel());
    ASSERT_NE(options, nullptr);
    for (const auto& on : {options->m_Btn_soundOn1, options->m_Btn_soundOn2}) {
        const auto [with, without] = WithAndWithout(*on);
        EXPECT_GT(std::abs(with - without), 2000) << on->gameObject().name() << " is drawn";
    }
    // Switched off, the other picture of the pair stands in the same place.
    Tap(options->m_Btn_soundOn2.Get());
    // Each picture is measured only while it is the one shown: the tap before this brings up the
    // off picture, and the next tap brings back the on picture. The switch therefore ends as it
    // began, which is also how the kept picture shows it.
    const long off = Draw().Brightness(OnWindow(*options->m_Btn_soundOff2), 6);
    Tap(options->m_Btn_soundOff2.Get());
    const long on = Draw().Brightness(OnWindow(*options->m_Btn_soundOn2), 6);
    EXPECT_NE(off, on);
    Draw();
    Keep("options.png");
}

}  // namespace render_camp_test
}  // namespace app
