/*
 * Plays the HUD the way a finger would: Tap presses a button through the input, and the tests then
 * read the game's static record, the run controller's flags and the HUD's own widgets. The reward
 * probe of the shared fixture tells an advertisement from a free or paid grant, because a reward
 * handed out by the advertising facade lands in its list. Developer mode pays such a reward at
 * once, so its effect can be checked right after the tap. The record and the controller keep their
 * state between loop passes, so a pass first sets the fields it depends on and clears the probe.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ScreenTestSupport.h"
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game::test {
namespace game_panel_test {

using engine::Button;
using testing::ElementsAre;
using testing::IsEmpty;

// One gold upgrade as a player sees it.
struct UpgradeCase {
    // Goes into the failure trace alone; no check depends on it.
    const char* name;
    engine::Ref<Button> GamePanel::*button;
    int GamePanel::*need;
    int* level;
    int costType;
    bool GameManager::*usedAd;
    const char* key;
    ERewardType reward;
};

// Members are named by pointer, so one loop can run the same steps on three upgrades. The fifth
// column is the index handed to CalLvCost, 0 to 2, and must stay matched to the level field beside
// it, or the expected price would belong to another upgrade.
const UpgradeCase kUpgrades[] = {
    {"power", &GamePanel::m_Btn_powerup, &GamePanel::powerUpNeed, &GameData::PowerLv, 0,
     &GameManager::isUsedAdCoin1, "PowerLv", ERewardType::PowerUp},
    {"speed", &GamePanel::m_Btn_speedup, &GamePanel::speedUpNeed, &GameData::SpeedLv, 1,
     &GameManager::isUsedAdCoin2, "SpeedLv", ERewardType::SpeedUp},
    {"soldier", &GamePanel::m_Btn_soldierup, &GamePanel::soldierUpNeed, &GameData::SoldierLv, 2,
     &GameManager::isUsedAdCoin3, "SoldierLv", ERewardType::SoldierUp},
};

class GamePanelTest : public ScreenTest {
protected:
    // The icon is looked up as the Image on the button's first child, so the HUD template has to
    // keep it at child 0. Callers compare the returned pointer with the manager's coin and ad
    // sprites, which tells which way of paying the button currently offers.
    const engine::Sprite* IconOf(const UpgradeCase& upgrade) const {
        const Button* button = (hud->*upgrade.button).Get();
        return button->transform()
            .GetChild(0)
            ->gameObject()
            .GetComponent<engine::Image>()
            ->sprite();
    }
    // Switches the groups directly instead of tapping play, which could open the skin trial on
    // some levels. Tap asserts that its widget is active in the hierarchy, so the boost buttons
    // need this first.
    void ShowRunGroup() {
        hud->group1->SetActive(false);
        hud->group2->SetActive(true);
    }
};

// Pins the strict comparison in the purchase: gold has to exceed the price. With gold equal to the
// cost the level stays 2; with cost + 1 it becomes 3 and exactly 1 gold is left.
TEST_F(GamePanelTest, GoldEqualToTheCostDoesNotBuyOneMoreDoes) {
    for (const UpgradeCase& upgrade : kUpgrades) {
        SCOPED_TRACE(upgrade.name);
        *upgrade.level = 2;
        // Read after the level is set to 2, so that it is the price the HUD will ask at that
        // level.
        const int cost = GameData::CalLvCost(upgrade.costType);
        GameData::SetGold(cost);
        EnterHud();
        // Set after EnterHud on purpose: entering the HUD clears the power and speed flags, so
        // setting them earlier would be undone and the first tap would be paid by an
        // advertisement.
        manager->*upgrade.usedAd = true;  // no advertisement to fall back on
        probe->kinds.clear();

        EXPECT_EQ(IconOf(upgrade), manager->coin());  // the coin shows at gold == cost...
        Tap((hud->*upgrade.button).Get());
        EXPECT_EQ(*upgrade.level, 2);  // ...yet it does not buy
        EXPECT_EQ(GameData::Gold(), cost);
        EXPECT_THAT(probe->kinds, IsEmpty());

        // The gold changes without entering the HUD again, so the tap itself has to look at the
        // current amount.
        GameData::SetGold(cost + 1);
        Tap((hud->*upgrade.button).Get());
        EXPECT_EQ(*upgrade.level, 3);
        EXPECT_EQ(GameData::Gold(), 1);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(upgrade.key), 3);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("GameGold"), 1);
        // The purchase also refreshes the price held by the HUD: it now equals the cost at level
        // 3, not the one just paid.
        EXPECT_EQ(hud->*upgrade.need, GameData::CalLvCost(upgrade.costType));
        EXPECT_THAT(probe->kinds, IsEmpty());
    }
    // Each label is expected to show the next price, after all three upgrades were bought in the
    // loop.
    EXPECT_EQ(hud->m_Txt_powerGold->text(), std::to_string(GameData::CalLvCost(0)));
    EXPECT_EQ(hud->m_Txt_speedGold->text(), std::to_string(GameData::CalLvCost(1)));
    EXPECT_EQ(hud->m_Txt_soldierGold->text(), std::to_string(GameData::CalLvCost(2)));
}

// With no gold the first tap on an upgrade is paid by an advertisement and the second does
// nothing. The HUD is entered once before the loop, since entering inside it would free
// advertisements already used.
TEST_F(GamePanelTest, TheAdvertisementStandsInForGoldOncePerUpgrade) {
    GameData::SetGold(0);
    EnterHud();
    for (const UpgradeCase& upgrade : kUpgrades) {
        SCOPED_TRACE(upgrade.name);
        const int level = *upgrade.level;
        probe->kinds.clear();
        EXPECT_EQ(IconOf(upgrade), manager->ad());

        Tap((hud->*upgrade.button).Get());
        EXPECT_THAT(probe->kinds, ElementsAre(upgrade.reward));
        EXPECT_EQ(*upgrade.level, level + 1);
        EXPECT_TRUE(manager->*upgrade.usedAd);
        EXPECT_EQ(IconOf(upgrade), manager->coin());
        EXPECT_EQ(GameData::Gold(), 0);

        // The probe is not cleared before this second tap, so the same single entry proves that no
        // further reward came.
        Tap((hud->*upgrade.button).Get());
        EXPECT_THAT(probe->kinds, ElementsAre(upgrade.reward));
        EXPECT_EQ(*upgrade.level, level + 1);
    }
    // Entering the HUD again frees the power and speed advertisements, not the soldier one.
    EnterHud();
    EXPECT_FALSE(manager->isUsedAdCoin1);
    EXPECT_FALSE(manager->isUsedAdCoin2);
    EXPECT_TRUE(manager->isUsedAdCoin3);
    // The soldier button is tapped first and must add nothing. The list then holds just PowerUp,
    // which checks the spent advertisement and the freed one together.
    probe->kinds.clear();
    Tap(hud->m_Btn_soldierup.Get());
    Tap(hud->m_Btn_powerup.Get());
    EXPECT_THAT(probe->kinds, ElementsAre(ERewardType::PowerUp));
}

// Tries both ways of paying at level 4 of 4: plenty of gold must not be spent, and with none the
// advertisement must not step in either.
TEST_F(GamePanelTest, TheSoldierUpgradeStopsAtItsMaximum) {
    GameData::SoldierMaxNum = 4;
    GameData::SoldierLv = 4;
    GameData::SetGold(1'000'000);
    EnterHud();
    probe->kinds.clear();
    Tap(hud->m_Btn_soldierup.Get());
    EXPECT_EQ(GameData::SoldierLv, 4);
    EXPECT_EQ(GameData::Gold(), 1'000'000);
    GameData::SetGold(0);
    Tap(hud->m_Btn_soldierup.Get());
    EXPECT_THAT(probe->kinds, IsEmpty());  // not even an advertisement
}

TEST_F(GamePanelTest, BoostsAreFreeOnTheirLevelsAndAdvertisedElsewhere) {
    struct Case {
        const char* name;
        int level;
        engine::Ref<Button> GamePanel::*button;
        ERewardType reward;
        // True when the boost is granted on this level without an advertisement, so the probe
        // stays empty.
        bool free;
    };
    const Case cases[] = {
        {"treasure on 2", 2, &GamePanel::m_Btn_box, ERewardType::GameTreasure, true},
        {"treasure on 3", 3, &GamePanel::m_Btn_box, ERewardType::GameTreasure, false},
        {"double power on 2", 2, &GamePanel::m_Btn_powerx2, ERewardType::GamePowerX2, true},
        {"double power on 1", 1, &GamePanel::m_Btn_powerx2, ERewardType::GamePowerX2, false},
        {"magnet on 1", 1, &GamePanel::m_Btn_magnet, ERewardType::GameMagnet, true},
        {"magnet on 2", 2, &GamePanel::m_Btn_magnet, ERewardType::GameMagnet, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what the previous case left behind: the doubled power, the magnet, and the
        // treasure screen lying over the HUD. Each case expects the use count to be exactly 1, so
        // it has to start over between cases as well.
        GameData::Level = c.level;
        manager->powerX2 = 1;
        manager->magnetBuff = false;
        UIPanelManager::PopAllPanel();
        EnterHud();
        ShowRunGroup();
        probe->kinds.clear();

        Tap((hud->*c.button).Get());
        if (c.free) {
            EXPECT_THAT(probe->kinds, IsEmpty());
        } else {
            EXPECT_THAT(probe->kinds, ElementsAre(c.reward));
        }
        // Granted either way (developer mode pays the advertisement at once).
        EXPECT_EQ(GameData::AdNumAdd, 1);
        // The default branch stands for the magnet, the one reward in the table without its own
        // label. A new kind of boost needs its own case here, or it would be checked as a magnet.
        switch (c.reward) {
            case ERewardType::GameTreasure:
                EXPECT_EQ(UIPanelManager::GetTopPanel()->gameObject().name(), "TreasurePanel");
                EXPECT_TRUE(hud->m_Img_cd1->gameObject().activeSelf());
                break;
            case ERewardType::GamePowerX2:
                EXPECT_EQ(manager->powerX2, 2);
                EXPECT_TRUE(hud->m_Img_cd2->gameObject().activeSelf());
                break;
            default:
                EXPECT_TRUE(manager->magnetBuff);
                EXPECT_TRUE(hud->m_Img_cd3->gameObject().activeSelf());
                break;
        }
        // A boost in use lies under its cooldown and cannot be pressed again.
        probe->kinds.clear();
        // Clears away the treasure screen and switches the HUD object on directly. Going through
        // EnterHud instead would run the enter steps again, while this check is about the cooldown
        // the first tap started.
        UIPanelManager::PopAllPanel();
        hud->gameObject().SetActive(true);
        Tap((hud->*c.button).Get());
        EXPECT_EQ(GameData::AdNumAdd, 1);
    }
}

// The expected texts follow floor(fill * 30) + 1, held at 30. A fill of 0.5 gives 15 + 1 = 16,
// 0.034 gives 1 + 1 = 2, and a full bar would give 31 without the cap. Zero still reads "1s", so
// the text never shows "0s".
TEST(GamePanelCooldownText, CountsWholeSecondsFromThirtyToOne) {
    const std::pair<float, std::string> cases[] = {
        {1.f, "30s"},   {0.999f, "30s"}, {29.f / 30.f, "30s"}, {0.5f, "16s"},
        {0.034f, "2s"}, {0.01f, "1s"},   {0.f, "1s"},
    };
    for (const auto& [fill, text] : cases) {
        EXPECT_EQ(GamePanel::CooldownText(fill), text) << fill;
    }
}

// Level 2 grants the treasure without an advertisement, so one tap starts the cooldown. Time scale
// 0 then proves that it counts unscaled time; with scaled time the bar would stand still.
TEST_F(GamePanelTest, TheTreasureCooldownRunsThirtySecondsOfRealTime) {
    GameData::Level = 2;
    ShowRunGroup();
    Tap(hud->m_Btn_box.Get());
    engine::Time::SetTimeScale(0.f);  // as a modal screen does
    const engine::Image& cd = *hud->m_Img_cd1;
    const engine::Text& text = *hud->m_Txt_cd1;
    std::vector<int> shown;
    int frames = 0;
    // The limit of 2400 frames, 40 seconds at 60 frames a second, ends the loop if the cooldown
    // never does. The check after the loop tells the two endings apart.
    while (cd.gameObject().activeSelf() && frames < 60 * 40) {
        // The text is read before the frame runs, so the first entry is what shows right after the
        // tap. stoi stops at the "s".
        shown.push_back(std::stoi(text.text()));
        Frames(1);
        ++frames;
    }
    EXPECT_FALSE(cd.gameObject().activeSelf());
    // The tolerance of 0.1 s is six frames, room for the frames Tap itself runs before counting
    // starts.
    EXPECT_NEAR(frames / 60.0, 30.0, 0.1);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 30);
    EXPECT_EQ(shown.back(), 1);
    // Sorted when read from back to front means the seconds never rise again while the bar runs
    // down.
    EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend()));
    engine::Time::SetTimeScale(1.f);
}

// Level 1 keeps the skin trial from opening over the HUD when play is tapped. The order true,
// false, true covers the change of mode in both directions, so a flag that is set but never
// cleared would be caught.
TEST_F(GamePanelTest, StartKeepsTheModeThePlayOrInfinityButtonChose) {
    GameData::Level = 1;
    for (const bool infinity : {true, false, true}) {
        SCOPED_TRACE(infinity);
        Tap(infinity ? hud->m_Btn_infinte.Get() : hud->m_Btn_play.Get());
        EXPECT_EQ(manager->isInfinity, infinity);
        EXPECT_EQ(hud->m_Txt_lv->text(), infinity ? "INFINITY" : "关卡 1");
        EXPECT_FALSE(hud->group1->activeSelf());
        EXPECT_TRUE(hud->group2->activeSelf());
        // Back in the lobby before the run begins: the menu again.
        Messenger::Broadcast(GameDefine::Listener::GameBack);
        EXPECT_TRUE(hud->group1->activeSelf());
        EXPECT_FALSE(hud->group2->activeSelf());
    }
    // The last pass ended in the menu, so the mode has to be chosen again before start can be
    // tapped.
    Tap(hud->m_Btn_infinte.Get());
    Tap(hud->m_Btn_start.Get());
    EXPECT_EQ(manager->GameState, GameState::gameRunning);
    EXPECT_TRUE(manager->isInfinity);
    EXPECT_FALSE(hud->m_Btn_start->gameObject().activeSelf());
}

// Sets the mode flag by hand and hides the start button, as it is once a run has started. The
// broadcast alone must then bring back the matching title, the run group and the start button.
TEST_F(GamePanelTest, RestartPressesTheButtonOfTheLastMode) {
    GameData::Level = 1;
    for (const bool infinity : {true, false}) {
        SCOPED_TRACE(infinity);
        manager->isInfinity = infinity;
        hud->m_Btn_start->gameObject().SetActive(false);
        Messenger::Broadcast(GameDefine::Listener::GameRestart);
        EXPECT_EQ(manager->isInfinity, infinity);
        EXPECT_EQ(hud->m_Txt_lv->text(), infinity ? "INFINITY" : "关卡 1");
        EXPECT_TRUE(hud->group2->activeSelf());
        EXPECT_TRUE(hud->m_Btn_start->gameObject().activeSelf());
    }
}

TEST_F(GamePanelTest, PlayOffersTheSkinTrialUnlessTheLevelNeedsNone) {
    struct Case {
        int level;
        bool trial;
    };
    // Level 1 never; level 2 offers skin 2, whose fragments a fresh record lacks.
    for (const Case c : {Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.level);
        GameData::Level = c.level;
        // Removes a trial screen left by an earlier case; the GameBack broadcast below then shows
        // the menu again, without which the play button could not be tapped.
        UIPanelManager::PopAllPanel();
        EnterHud();
        Messenger::Broadcast(GameDefine::Listener::GameBack);
        Tap(hud->m_Btn_play.Get());
        EXPECT_EQ(UIPanelManager::GetTopPanel()->gameObject().name(),
                  c.trial ? "SkinTryPanel" : "GamePanel");
    }
}

// Follows one quest from 2 of 3 to 3 of 3. The incomplete quest pays nothing, the complete one
// raises gold from 1000 to 1200 and the quest number by one.
TEST_F(GamePanelTest, TheQuestPaysTwoHundredOnlyWhenComplete) {
    GameData::curQuestProTotal = 3;
    GameData::curQuestPro = 2;
    GameData::SetGold(1000);
    // The progress fields are plain statics written directly, so the HUD learns of them through
    // this broadcast.
    Messenger::Broadcast(GameDefine::Listener::GamePanelUI);
    EXPECT_EQ(hud->m_Txt_questProgress->text(), "2/3");
    EXPECT_FALSE(hud->m_Img_getEff->gameObject().activeSelf());
    const int claimed = GameData::curQuestNum;
    Tap(hud->m_Btn_questBg.Get());
    // Waits as long as in the paying case below, so a payout that arrives late would still be
    // noticed.
    Seconds(2.0);
    EXPECT_EQ(GameData::Gold(), 1000);
    EXPECT_EQ(GameData::curQuestNum, claimed);

    GameData::curQuestPro = 3;
    Messenger::Broadcast(GameDefine::Listener::GamePanelUI);
    EXPECT_TRUE(hud->m_Img_getEff->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(hud->m_Img_questBar->fillAmount(), 1.f);
    Tap(hud->m_Btn_questBg.Get());
    Seconds(2.0);
    EXPECT_EQ(GameData::Gold(), 1200);
    EXPECT_EQ(GameData::curQuestNum, claimed + 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CurQuestNum"), claimed + 1);
    EXPECT_FALSE(hud->m_Img_getEff->gameObject().activeSelf());
    // The claimed quest cannot be claimed again.
    Tap(hud->m_Btn_questBg.Get());
    Seconds(2.0);
    EXPECT_EQ(GameData::Gold(), 1200);
}

}  // namespace game_panel_test
}  // namespace game::test
