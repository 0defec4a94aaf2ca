/*
 * Runs the whole game frame by frame and checks its shop, trial, treasure and weapon-pick screens
 * against both the live state and the stored preferences. A test first queues saved values in
 * storedBeforeBoot_, then boots at a level with an amount of gold, enters a run where it needs
 * one, and taps buttons or pushes panels. Panels, gold, skills and time scale are read from the
 * game's shared objects, so each step builds on the one before. One test boots in a forked child
 * instead, to see what survives a sudden kill.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include <gtest/gtest.h>

#include "ScreenScenario.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/SkillManager.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTable.h"
#include "game/progression/TreasurePanel.h"
#include "game/services/SDKManager.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopPanel2.h"
#include "game/shop/ShopSelectGrid.h"
#include "game/shop/SkinFragGrant.h"
#include "game/shop/SkinManager.h"
#include "game/squad/CharacterState.h"
#include "game/squad/ModelGroup.h"
#include "game/squad/PlayerController.h"
#include "game/ui/ArmSelectPanel.h"
#include "game/ui/BasePanel.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/WidgetBinding.h"

namespace app {
namespace shop_scenario_test {

using engine::PlayerPrefs;
using game::GameState;

using test::TopPanel;

// The manager can still hold a panel that has closed, so being found is not enough: it must have
// the asked type and be active along with its parents. Otherwise the result is null, which callers
// assert on.
template <class Panel>
Panel* Shown(game::UIPanelType type) {
    auto* const panel = dynamic_cast<Panel*>(game::UIPanelManager::GetPanelNoIns(type));
    return panel && panel->gameObject().activeInHierarchy() ? panel : nullptr;
}

// The skin shops, the trial and the pick screens of the real game headless from a fresh save,
// played through their buttons. Advertisements pay at once (developer mode).
class ShopScenarioTest : public test::ScreenScenarioTest {
protected:
    void TearDown() override {
        test::ScreenScenarioTest::TearDown();
        // A static, so it would outlive this test's runtime and carry over into the next test of
        // the same process.
        game::ShopPanel::CurADFrag = 0;
    }

    void TapNamed(const game::BasePanel& panel, const char* name) {
        const engine::GameObject* const object = game::FindDescendant(panel.gameObject(), name);
        // A missing object fails the test but returns only from this helper; the caller carries
        // on.
        ASSERT_NE(object, nullptr) << name;
        Tap(object->GetComponent<engine::Button>());
    }
    game::ShopPanel2* OpenPageShop() {
        Tap(hud_->m_Btn_shop.Get());
        return Shown<game::ShopPanel2>(game::UIPanelType::ShopPanel2);
    }
    // The fragment shop, reached from the developer panel on the level label.
    game::ShopPanel* OpenFragmentShop() {
        Tap(hud_->m_Txt_lv.Get());
        const game::BasePanel* const dev = game::UIPanelManager::GetTopPanel();
        EXPECT_EQ(TopPanel(), "TestPanel");
        TapNamed(*dev, "m_Btn_shop");
        return Shown<game::ShopPanel>(game::UIPanelType::ShopPanel);
    }
    // Ownership is stored as 1 per skin, so the sum is a count. These ids start at 1, and the
    // first page holds 1 to 5.
    static int OwnedOnFirstPage() {
        int owned = 0;
        for (int i = 1; i <= 5; ++i) {
            owned += PlayerPrefs::GetInt("SkinOwn_" + std::to_string(i), 0);
        }
        return owned;
    }
    // Skills without data are skipped. An id that matches no skill, such as the -1 passed further
    // down, brings them all to their maximum.
    static void MaxEverySkillBut(int keep) {
        for (game::SkillBase* const skill : game::SkillManager::Instance().skillBases()) {
            if (skill->skillData() && skill->skillData()->tableId != keep) {
                while (!skill->isMaxLv()) {
                    skill->LevelUp();
                }
            }
        }
    }
    // The squad's experience reaches the next level (or `levels` levels at once).
    static void LevelUpSquad(int levels = 1) {
        game::PlayerController* const squad = game::PlayerController::Instance();
        ASSERT_NE(squad, nullptr);
        int exp = 0;
        for (int level = game::GameData::PlayerLevel, i = 0; i < levels; ++level, ++i) {
            // Leaving a level costs level * level * 5 + 5: 10 from level 1 and 25 from level 2, so
            // two levels from level 1 take 35.
            exp += level * level * 5 + 5;
        }
        // Added to what the squad already has, so leftover experience can carry it further than
        // the levels asked for.
        squad->SetPlayerExp(squad->playerExp() + exp);
    }
};

TEST_F(ShopScenarioTest, ThreePageShopPurchasesCostRisingPricesAndEachStoresItsSkin) {
    Boot(1, 5'000);
    game::ShopPanel2* const shop = OpenPageShop();
    ASSERT_NE(shop, nullptr);
    // Each purchase raises the price by 500, so the fourth would cost 2000, as the label shows
    // after the loop.
    for (const int price : {500, 1'000, 1'500}) {
        SCOPED_TRACE(price);
        EXPECT_EQ(shop->m_Txt_buyNum->text(), std::to_string(price));
        const int before = game::GameData::Gold();
        Tap(shop->m_Btn_buy.Get());
        EXPECT_EQ(game::GameData::Gold(), before - price);
        // The gold is stored at the purchase, while the roulette is still turning, and not when it
        // stops.
        EXPECT_EQ(PlayerPrefs::GetInt("GameGold"), before - price);
        // A tap while the roulette runs buys nothing more.
        Tap(shop->m_Btn_buy.Get());
        EXPECT_EQ(game::GameData::Gold(), before - price);
        Seconds(6.0);
        EXPECT_FALSE(shop->m_isAnim) << "the roulette has ended";
    }
    EXPECT_EQ(PlayerPrefs::GetInt("SkinBuyNum"), 3);
    EXPECT_EQ(OwnedOnFirstPage(), 3);
    EXPECT_EQ(shop->m_Txt_buyNum->text(), "2000");
    // A won skin is owned, not worn, until it is selected.
    EXPECT_EQ(PlayerPrefs::GetInt("SkinSelectIndex", 0), 0);
    // The same index finds the button and is the value stored, so the selection can be compared
    // with it directly.
    Tap(shop->SelectBtns[static_cast<std::size_t>(shop->CurSelectIndex)].Get());
    EXPECT_EQ(PlayerPrefs::GetInt("SkinSelectIndex"), shop->CurSelectIndex);
}

TEST_F(ShopScenarioTest, AFullyOwnedPageTakesNoGoldAndUnownedSkinsCannotBeWorn) {
    // With all five skins of the first page owned, the roulette has nothing to give, so a tap must
    // neither charge nor raise the purchase count that sets the price.
    for (int i = 1; i <= 5; ++i) {
        storedBeforeBoot_.emplace_back("SkinOwn_" + std::to_string(i), 1);
    }
    Boot(1, 5'000);
    game::ShopPanel2* const shop = OpenPageShop();
    ASSERT_NE(shop, nullptr);
    Tap(shop->m_Btn_buy.Get());
    EXPECT_FALSE(shop->m_isAnim);
    EXPECT_EQ(game::GameData::Gold(), 5'000);
    EXPECT_EQ(PlayerPrefs::GetInt("SkinBuyNum", 0), 0);
    // The next page still sells; its skins are not owned and not worn when tapped.
    Tap(shop->m_Btn_right.Get());
    // One button list spans the pages; index 7 lies on the second page, now in view.
    Tap(shop->SelectBtns[7].Get());
    EXPECT_EQ(PlayerPrefs::GetInt("SkinSelectIndex", 0), 0);
    Tap(shop->m_Btn_buy.Get());
    // Still the first price, 500, because the refused tap was not counted as a purchase.
    EXPECT_EQ(game::GameData::Gold(), 4'500);
    // Pages count from 0 here, so 1 is the second. Four of its five skins are left straight after
    // the tap: the won skin is owned before the roulette ends.
    const std::vector<int> left = game::ShopPanel2::GetTheDoNotOwn(1);
    EXPECT_EQ(left.size(), 4u);
}

// SIGKILL cannot be caught, so no destructor or closing save runs in the child. Only what the
// purchase itself wrote to storage can be found afterwards.
TEST_F(ShopScenarioTest, AProcessKilledDuringTheRouletteKeepsTheSkinItPaidFor) {
    // The pipe tells the parent when the child has bought, so the kill lands during the roulette
    // and not before the purchase.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        Boot(1, 2'000);
        game::ShopPanel2* const shop = OpenPageShop();
        if (shop) {
            Tap(shop->m_Btn_buy.Get());
        }
        // The child reports by a byte, because a failed expectation in its own process would not
        // reach the parent's test result.
        const char byte = shop && shop->m_isAnim ? 'y' : 'n';
        (void)!write(ready[1], &byte, 1);
        // The roulette plays on until the parent kills this process.
        for (;;) {
            Frame();
        }
    }
    // The parent drops its write end before reading; with it open, a child that died without
    // writing would leave the read waiting forever.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    EXPECT_EQ(byte, 'y') << "the child bought and its roulette runs";
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone before its files are read, and the status then confirms
    // that a signal ended it.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    // A new process reads what the killed one stored.
    engine::Backend::SetCurrent(&backend_);
    runtime_ = std::make_unique<engine::Runtime>();
    runtime_->OpenStorage(dir_.path());
    // 2000 less the first price of 500.
    EXPECT_EQ(PlayerPrefs::GetInt("GameGold"), 1'500);
    EXPECT_EQ(PlayerPrefs::GetInt("SkinBuyNum"), 1);
    EXPECT_EQ(OwnedOnFirstPage(), 1);
}

TEST_F(ShopScenarioTest, TheFortiethFragmentUnlocksATypeOneTileThatGoldThenBuys) {
    // One short of the 40 that unlock the tile. The key holds the skin's type and then its index,
    // both of which count from 0.
    storedBeforeBoot_.emplace_back("SkinFrag_1_0", 39);
    Boot(1, 25'000);
    game::ShopPanel* const shop = OpenFragmentShop();
    ASSERT_NE(shop, nullptr);
    Tap(shop->m_Btn_tabOff[1].Get());
    // Tab 1 shows background 1, and a tile's place among the children is its skin index, so child
    // 0 matches SkinFrag_1_0.
    const engine::GameObject* const page = shop->m_Img_bg[1].Get();
    auto* const tile =
        page->transform().GetChild(0)->gameObject().GetComponent<game::ShopSelectGrid>();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->txtlockNum->text(), "39/40");
    EXPECT_FALSE(tile->isUnlock);
    EXPECT_FALSE(tile->buy->gameObject().activeInHierarchy());

    game::GrantSkinFrag(1, 0, 1);  // a reward's fragment, counted by the tile
    // The open tile must notice the new fragment by itself; the page is not reopened.
    EXPECT_TRUE(tile->isUnlock);
    EXPECT_EQ(PlayerPrefs::GetInt("SkinFrag_1_0"), 40);
    EXPECT_EQ(tile->txtPrice->text(), "20000");
    Tap(tile->buy.Get());
    EXPECT_EQ(PlayerPrefs::GetInt("SkinOwn_1_0"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("GameGold"), 5'000);
    EXPECT_EQ(game::GameData::Gold(), 5'000);
    // Unlike a skin won in the page shop, one bought here is worn at once.
    EXPECT_EQ(PlayerPrefs::GetInt("SkinSelectType"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("SkinSelectIndex"), 0);
    // Bought once: a second tap takes nothing.
    Tap(tile);
    EXPECT_EQ(game::GameData::Gold(), 5'000);
}

TEST_F(ShopScenarioTest, TheTrialGrantsFiveFragmentsAndTheSquadWearsTheSkinForTheRun) {
    // 38 and the trial's five make 43: fragments are not capped at the 40 an unlock needs.
    storedBeforeBoot_.emplace_back("SkinFrag_1_2", 38);
    Boot(5, 0);
    Tap(hud_->m_Btn_play.Get());
    ASSERT_EQ(TopPanel(), "SkinTryPanel");
    TapNamed(*game::UIPanelManager::GetTopPanel(), "m_Btn_get");
    Frame();
    EXPECT_EQ(PlayerPrefs::GetInt("SkinFrag_1_2"), 43);
    game::GameManager& gm = game::GameManager::Instance();
    EXPECT_TRUE(gm.isTrySkin);
    EXPECT_EQ(gm.skinDmg, 5);
    EXPECT_EQ(game::SkinManager::Instance().curSkinId, 5);
    ASSERT_EQ(TopPanel(), "GamePanel");
    Tap(hud_->m_Btn_start.Get());
    ASSERT_EQ(State(), GameState::gameRunning);
    const game::PlayerController* const squad = game::PlayerController::Instance();
    const auto* const looks =
        squad->characterState->gameObject().GetComponentInChildren<game::ModelGroup>();
    ASSERT_NE(looks, nullptr);
    ASSERT_EQ(looks->skinColors.size(), 8u);
    ASSERT_NE(squad->characterState->bodyColor, nullptr);
    // Skin ids count from 1 and the colours from 0, so skin 5 wears colour 4.
    EXPECT_EQ(squad->characterState->bodyColor->color, looks->skinColors[4]);  // the fifth skin
    // The selection stored before the trial stays.
    EXPECT_EQ(PlayerPrefs::GetInt("SkinSelectType", 0), 0);

    // The run is lost; the trial ends, its damage bonus stays for the process.
    SawsAhead();
    Until("FailPanel", 20.0);
    TapNamed(*game::UIPanelManager::GetTopPanel(), "m_Btn_back");
    UntilLobby();
    EXPECT_FALSE(gm.isTrySkin);
    EXPECT_EQ(gm.skinDmg, 5);
}

TEST_F(ShopScenarioTest, TheTreasureOffersTheHomingShotAloneAndGoldWhenNoSkillIsLeft) {
    Boot(2, 0);
    StartFromLobby(false);
    // With the other skills at their maximum, the homing shot is the one skill a chest can still
    // offer, which makes its random choice predictable.
    MaxEverySkillBut(game::SkillChoice::kHomingShot);
    Tap(hud_->m_Btn_box.Get());  // free on level 2
    auto* const chest = Shown<game::TreasurePanel>(game::UIPanelType::TreasurePanel);
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_EQ(chest->rewardId, game::SkillChoice::kHomingShot);
    // One level fills this skill, as the gold offered by the next chest shows. The doubling button
    // is hidden, the plain one sits centred at x 0, and a single star stands for level 1.
    EXPECT_FALSE(chest->m_Btn_getX2->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(
        chest->m_Btn_get->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition().x,
        0.f);
    EXPECT_TRUE(chest->m_Img_star1[0]->gameObject().activeSelf());
    EXPECT_FALSE(chest->m_Img_star1[1]->gameObject().activeSelf());
    Tap(chest->m_Btn_get.Get());
    EXPECT_EQ(game::SkillManager::Instance().GetSkillLv(game::SkillChoice::kHomingShot), 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(TopPanel(), "GamePanel");

    // Every skill is at its maximum now: 300 gold, or 600 with the advertisement.
    for (const auto& [button, paid] :
         {std::pair{"m_Btn_get", 300}, std::pair{"m_Btn_getX2", 600}}) {
        SCOPED_TRACE(button);
        // Pushing the type again brings back the same panel object, so the chest pointer taken
        // earlier stays usable in both rounds.
        game::UIPanelManager::PushPanel(game::UIPanelType::TreasurePanel,
                                        game::UIPanelLayer::Middle_1);
        EXPECT_EQ(chest->rewardId, game::SkillChoice::kGold);
        EXPECT_EQ(chest->m_Txt_reward->text(), "Gold");
        // Read again each round, because the first reward is still in the purse when the second is
        // paid.
        const int before = game::GameData::Gold();
        TapNamed(*chest, button);
        Frame();
        EXPECT_EQ(game::GameData::Gold(), before + paid);
        EXPECT_EQ(PlayerPrefs::GetInt("GameGold"), before + paid);
        EXPECT_FALSE(chest->gameObject().activeSelf());
    }
}

TEST_F(ShopScenarioTest, RewardsThatNoOpenScreenAskedForChangeNothing) {
    Boot(2, 0);
    StartFromLobby(false);
    game::SDKManager& ads = game::SDKManager::Instance();
    game::UIPanelManager::PushPanel(game::UIPanelType::TreasurePanel, game::UIPanelLayer::Middle_1);
    auto* const chest = Shown<game::TreasurePanel>(game::UIPanelType::TreasurePanel);
    ASSERT_NE(chest, nullptr);
    // Noted before the stray messages, so the checks follow whichever skill this chest happened to
    // offer.
    const int skill = chest->rewardId;
    ads.RecieveAndroidMassage("@TreasureX2@");  // a stray reward message
    ads.RecieveAndroidMassage("@ArmSelectAll@");
    Frame();
    EXPECT_TRUE(chest->gameObject().activeSelf());
    EXPECT_EQ(game::SkillManager::Instance().GetSkillLv(skill), 0);
    // A screen pops only itself: the chest closing under another screen leaves that one open.
    game::UIPanelManager::PushPanel(game::UIPanelType::OptionsPanel, game::UIPanelLayer::Middle_1);
    // Called directly, as the options screen now lies on top of the chest.
    chest->Take();
    EXPECT_EQ(TopPanel(), "OptionsPanel");
    EXPECT_EQ(game::SkillManager::Instance().GetSkillLv(skill), 1);
    // After it closed, its reward kind pays nothing.
    ads.RewardCallback.Invoke(game::ERewardType::TreasureX2);
    EXPECT_EQ(game::SkillManager::Instance().GetSkillLv(skill), 1);
}

TEST_F(ShopScenarioTest, TheFirstWeaponPickOffersTheFixedSetAndLaterOnesThreeRandomSkills) {
    Boot(2, 0);
    StartFromLobby(false);
    LevelUpSquad();
    auto* const pick = Shown<game::ArmSelectPanel>(game::UIPanelType::ArmSelectPanel);
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_EQ(pick->select1, 1);
    EXPECT_EQ(pick->select2, 3);
    EXPECT_EQ(pick->select3, 2);
    // Stored as soon as the hint shows, before any choice is made, so it will not come up again.
    EXPECT_EQ(PlayerPrefs::GetInt("TraceTutorial"), 1);
    EXPECT_EQ(pick->m_Txt_select2->text(), "Homing");
    // The one-time hint points at the homing shot: the other choices lie under its mask.
    ASSERT_EQ(TopPanel(), "TutorialPanel");
    Tap(pick->m_Btn_select1.Get());
    EXPECT_EQ(game::SkillManager::Instance().GetSkillLv(1), 0);
    Tap(pick->m_Btn_select2.Get());
    EXPECT_NE(TopPanel(), "TutorialPanel") << "the hint is gone with the pick";
    EXPECT_EQ(game::SkillManager::Instance().GetSkillLv(3), 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(pick->gameObject().activeSelf());

    // Level-ups at once: one pick of three distinct skills each, one after the other.
    const int before = game::GameData::PlayerLevel;
    // Leftover experience can add a level beyond the two, so the loop runs for the levels really
    // gained, with one pick for each.
    LevelUpSquad(2);
    const int gained = game::GameData::PlayerLevel - before;
    ASSERT_GE(gained, 2);
    for (int round = 0; round < gained; ++round) {
        SCOPED_TRACE(round);
        // No frame runs between rounds: the tap that ends one pick must already have opened the
        // next on the same panel.
        ASSERT_TRUE(pick->gameObject().activeSelf());
        EXPECT_NE(pick->select1, pick->select2);
        EXPECT_NE(pick->select2, pick->select3);
        EXPECT_NE(pick->select1, pick->select3);
        Tap(pick->m_Btn_select3.Get());
    }
    EXPECT_FALSE(pick->gameObject().activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

TEST_F(ShopScenarioTest, AnAllGoldPickShowsOneChoiceAndTheNextPickShowsThreeAgain) {
    // Marks the hint as seen; its mask would otherwise cover the other choices.
    storedBeforeBoot_.emplace_back("TraceTutorial", 1);
    Boot(2, 0);
    StartFromLobby(false);
    MaxEverySkillBut(-1);
    LevelUpSquad();
    auto* const pick = Shown<game::ArmSelectPanel>(game::UIPanelType::ArmSelectPanel);
    ASSERT_NE(pick, nullptr);
    // With nothing left to learn, the side choices are hidden and the middle one pays 300 gold.
    // The run began with 0, so the total is the payment.
    EXPECT_FALSE(pick->m_Btn_select1->gameObject().activeSelf());
    EXPECT_FALSE(pick->m_Btn_select3->gameObject().activeSelf());
    Tap(pick->m_Btn_select2.Get());
    EXPECT_EQ(game::GameData::Gold(), 300);

    // Makes skills available again, so the reused panel has to bring back the side buttons it hid
    // for the gold pick.
    game::SkillManager::Instance().ResetLevel();
    LevelUpSquad();
    ASSERT_TRUE(pick->gameObject().activeSelf());
    EXPECT_TRUE(pick->m_Btn_select1->gameObject().activeSelf());
    EXPECT_TRUE(pick->m_Btn_select3->gameObject().activeSelf());
    // All three by advertisement.
    const int a = pick->select1, b = pick->select2, c = pick->select3;
    Tap(pick->m_Btn_getAll.Get());
    Frame();
    for (const int id : {a, b, c}) {
        // Levels were just reset, so each of the three must stand at exactly 1.
        EXPECT_EQ(game::SkillManager::Instance().GetSkillLv(id), 1) << id;
    }
    EXPECT_FALSE(pick->gameObject().activeSelf());
}

TEST_F(ShopScenarioTest, ADoubledTreasureNeverPassesTheSkillsMaximum) {
    Boot(2, 0);
    StartFromLobby(false);
    MaxEverySkillBut(game::SkillChoice::kHomingShot);
    game::UIPanelManager::PushPanel(game::UIPanelType::TreasurePanel, game::UIPanelLayer::Middle_1);
    auto* const chest = Shown<game::TreasurePanel>(game::UIPanelType::TreasurePanel);
    ASSERT_NE(chest, nullptr);
    // The one skill below its maximum stands one level short of it.
    game::SkillManager& skills = game::SkillManager::Instance();
    for (game::SkillBase* const skill : skills.skillBases()) {
        if (skill->skillData() && skill->skillData()->tableId == 1) {
            skill->ResetLevel();
            // Stops one below the maximum: with a maximum of 5, for example, it leaves the skill
            // at 4, where two more levels would give 6.
            while (skill->lv() + 1 < skill->skillData()->maxLv) {
                skill->LevelUp();
            }
        }
    }
    // Replaces the homing shot the chest had offered, then calls the doubling handler directly, so
    // the test does not depend on what the chest drew or which buttons it shows.
    chest->rewardId = 1;
    chest->OnGetX2Click();
    Frame();
    // Taken from the weapon table and not from the skill, so the limit is checked against the
    // game's data.
    const int max = game::GameTable::tables().arm_tableObj.GetArm(1)->MaxLevel();
    EXPECT_EQ(skills.GetSkillLv(1), max);
}

TEST_F(ShopScenarioTest, OneGoldAdvertisementPaysInBothShopsWhenBothAreOpen) {
    storedBeforeBoot_.emplace_back("SkinFrag_0_1", 20);
    Boot(4, 0);
    ASSERT_NE(OpenPageShop(), nullptr);
    auto* const fragments = dynamic_cast<game::ShopPanel*>(game::UIPanelManager::PushPanel(
        game::UIPanelType::ShopPanel, game::UIPanelLayer::Middle_1));
    ASSERT_NE(fragments, nullptr);
    ASSERT_NE(Shown<game::ShopPanel2>(game::UIPanelType::ShopPanel2), nullptr);
    const engine::GameObject* const page = fragments->m_Img_bg[0].Get();
    // Child 1 of page 0 is the tile of SkinFrag_0_1; with it selected, the shop shows its gold
    // advertisement button.
    Tap(page->transform().GetChild(1)->gameObject().GetComponent<engine::Button>());
    ASSERT_TRUE(fragments->m_Btn_adGold->gameObject().activeSelf());
    Tap(fragments->m_Btn_adGold.Get());
    Seconds(3.0);  // both gold counts are done
    // The save began with 0 gold, so the whole amount comes from this one advertisement: a flat
    // 500 plus the offline coins for 3.
    EXPECT_EQ(game::GameData::Gold(), 500 + game::GameManager::GetTheOfflineCoin(3));
    EXPECT_TRUE(game::GameManager::Instance().isUsedSkinAdCoin);
    EXPECT_FALSE(fragments->m_Btn_adGold->gameObject().activeSelf());
}

TEST_F(ShopScenarioTest, TheBotTakesTheFirstChoiceOfAPickAndPlaysTheLevelToItsEnd) {
    // Past the weapon pick's hint, which would point the bot at the second choice.
    storedBeforeBoot_ = {{"TraceTutorial", 1}};
    Boot(2, 0);
    bot::Bot bot(1);
    game::ArmSelectPanel* pick = nullptr;
    int firstChoiceLevel = 0;
    bool taken = false;
    // At most 10,800 frames, three minutes at sixty frames a second, so a bot that gets stuck
    // fails the test and does not hang it.
    for (int i = 0; i < 60 * 180 && !bot.finished(); ++i) {
        // Happens once, some 300 frames in, when the run is under way; the null pick is the guard.
        if (!pick && State() == GameState::gameRunning && i > 60 * 5) {
            LevelUpSquad();
            pick = Shown<game::ArmSelectPanel>(game::UIPanelType::ArmSelectPanel);
            ASSERT_NE(pick, nullptr);
            firstChoiceLevel = game::SkillManager::Instance().GetSkillLv(pick->select1);
        }
        // The bot acts before the frame, so that its tap is handled in the frame that follows.
        bot.BeforeFrame(*runtime_);
        Frame();
        // Later level-ups reuse this panel, so the flag limits the check to the first time it
        // closes.
        if (pick && !taken && !pick->gameObject().activeSelf()) {
            taken = true;
            // Game time stood still until the tap: nothing else raised a skill meanwhile.
            EXPECT_EQ(game::SkillManager::Instance().GetSkillLv(pick->select1),
                      firstChoiceLevel + 1);
            EXPECT_EQ(engine::Time::timeScale(), 1.f);
        }
    }
    EXPECT_TRUE(taken);
    EXPECT_NE(bot.result(), "none");
}

}  // namespace shop_scenario_test
}  // namespace app
