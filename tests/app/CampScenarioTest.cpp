/*
 * Boots the whole game headless, presses the camp and offline panels' buttons and compares the
 * outcome in GameData, PlayerPrefs, the stored files and the panel texts. Starting values go into
 * storedBeforeBoot_ or the save file before Boot, and play then advances as the tests run frames.
 * A second start in the same process needs the runtime destroyed and the panel manager reset
 * first. For purchases, a forked child does the tap and is killed, and the parent boots on the
 * data it left.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/core/Camera.h"
#include "engine/core/Random.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/camp/CampPanel.h"
#include "game/camp/CampingManager.h"
#include "game/camp/OfflinePanel.h"
#include "game/camp/Worker.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/data/GameData.h"
#include "game/shop/SkinFragGrid.h"
#include "game/ui/UIPanelManager.h"
#include "tests/app/ScreenScenario.h"

namespace app {
namespace camp_scenario_test {

using engine::PlayerPrefs;
using game::GameData;

// The camp and offline screens played through their buttons, headless.
class CampScenarioTest : public test::ScreenScenarioTest {
protected:
    // Goes in through the HUD button and hands back the panel now on top. The check is an EXPECT
    // because GoogleTest's ASSERT macros need a function returning void. The panel belongs to the
    // running game, so the reference must not outlive it.
    game::CampPanel& OpenCamp() {
        Tap(hud_->m_Btn_camp.Get());
        auto* camp = test::Top<game::CampPanel>();
        EXPECT_NE(camp, nullptr);
        return *camp;
    }
    game::OfflinePanel& OpenOffline() {
        Tap(hud_->m_Btn_offline.Get());
        auto* offline = test::Top<game::OfflinePanel>();
        EXPECT_NE(offline, nullptr);
        return *offline;
    }
    // The stored settings file as the next process reads it.
    std::string PrefsFile() const {
        std::ifstream in(dir_.path() / "prefs.xml");
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Key and value are searched as one piece of text, so a hit shows that this key holds this
    // value.
    static std::string IntEntry(const std::string& key, int value) {
        return "<int name=\"" + key + "\" value=\"" + std::to_string(value) + "\" />";
    }
    // Boots the game in a child process, runs `act` there and lets the child play on in real
    // time until it is killed with SIGKILL a second later; then the game boots again here on
    // the same data.
    void KilledASecondAfter(int level, int gold, const std::function<void()>& act) {
        // The child sends one byte through this pipe once act is done, so the parent's second
        // counts from the tap and not from the fork.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never leaves this branch: the frame loop has no end, and a failed write goes
        // through _exit, which skips the exit handlers inherited from the parent.
        if (child == 0) {
            close(ready[0]);
            Boot(level, gold);
            act();
            const char done = 1;
            if (write(ready[1], &done, 1) != 1) {
                _exit(1);
            }
            // Frames keep running after the tap, since the settings are written a moment of real
            // time after a change.
            for (;;) {
                Frame();
                std::this_thread::sleep_for(std::chrono::milliseconds(16));
            }
        }
        // With the parent's copy of the write end closed, a child that dies before its tap closes
        // the last one, and read returns 0 instead of blocking.
        close(ready[1]);
        char done = 0;
        const bool acted = read(ready[0], &done, 1) == 1;
        close(ready[0]);
        if (acted) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        // SIGKILL cannot be caught, so the child gets no chance to save on its way out. The wait
        // makes sure it is gone before the game here opens the same files.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(acted) << "the child did not get as far as the tap";
        // Neither starting values nor gold are given this time, so that they do not replace what
        // the child stored.
        storedBeforeBoot_.clear();
        Boot(level, std::nullopt);
    }
};

TEST_F(CampScenarioTest, WorkersDeliverTheirCampLevelWhileTheCameraLooksOnFromBesideTheRoad) {
    storedBeforeBoot_ = {{"CampLv", 2}};
    Boot(1);
    engine::Camera* const camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const glm::vec3 lobbyPosition = camera->transform().position();
    const float lobbyFov = camera->fieldOfView;
    // Read before the camp opens, so the sums below count the deliveries alone: 2 food and 2 waste
    // at camp level 2, and 2 + 2 = 4 camp gold.
    const int food = GameData::Food, waste = GameData::Waste, campGold = GameData::CampGold;

    game::CampPanel& camp = OpenCamp();
    EXPECT_FLOAT_EQ(camera->transform().position().x, -500.f);
    EXPECT_NEAR(camera->transform().eulerAngles().x, 60.f, 0.01f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 42.8f + 4.2f);
    EXPECT_TRUE(game::CampingManager::Instance().isInCampWin);

    // An icon's text is checked only in frames that show one, so without these flags a run with no
    // icon at all would pass.
    bool sawFood = false, sawWaste = false;
    const engine::Transform* front = game::UIPanelManager::GetFrontTranform();
    for (int i = 0; i < 12 * 60; ++i) {
        Frame();
        for (const char* name : {"FoodIcon", "WasteIcon"}) {
            const engine::Transform* icon = front->Find(name);
            if (icon && icon->gameObject().activeSelf()) {
                const auto* amount = icon->GetChild(0)->gameObject().GetComponent<engine::Text>();
                EXPECT_EQ(amount->text(), "+2");
                (std::string(name) == "FoodIcon" ? sawFood : sawWaste) = true;
            }
        }
    }
    EXPECT_EQ(GameData::Food, food + 2);
    EXPECT_EQ(GameData::Waste, waste + 2);
    EXPECT_EQ(GameData::CampGold, campGold + 4);
    EXPECT_EQ(PlayerPrefs::GetInt("CampGold"), campGold + 4);
    EXPECT_TRUE(sawFood && sawWaste) << "each delivery floats up while the camp is open";

    Tap(camp.m_Btn_Close.Get());
    EXPECT_EQ(test::TopPanel(), "GamePanel");
    EXPECT_EQ(camera->transform().position(), lobbyPosition) << "back where it stood";
    EXPECT_FLOAT_EQ(camera->fieldOfView, lobbyFov);
    EXPECT_FALSE(game::CampingManager::Instance().isInCampWin);
}

TEST_F(CampScenarioTest, ExpandingFromThreeToFourStoresTheLevelAndTheGoldAndThenStops) {
    // Waste and gold match the price exactly, 1,500 and 18,000, so the purchase must also go
    // through when it leaves nothing.
    storedBeforeBoot_ = {{"CampLv", 3}, {"Waste", 1'500}};
    Boot(1, 18'000);
    game::CampPanel& camp = OpenCamp();
    EXPECT_EQ(camp.m_Txt_expandFNeed->text(), "18000");
    EXPECT_EQ(camp.m_Txt_expandWNeed->text(), "1500");
    Tap(camp.m_Btn_expand.Get());
    EXPECT_EQ(GameData::CampLv, 4);
    EXPECT_EQ(GameData::Gold(), 0);
    EXPECT_EQ(GameData::Waste, 0);
    EXPECT_TRUE(camp.expandMax->activeSelf());
    EXPECT_FALSE(camp.expandNoMax->activeSelf());
    EXPECT_TRUE(game::CampingManager::Instance().houseLvObjs.at(3)->activeSelf());
    // Written a moment (of real time) after the change.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    Frame();
    EXPECT_NE(PrefsFile().find(IntEntry("CampLv", 4)), std::string::npos) << PrefsFile();
    EXPECT_NE(PrefsFile().find(IntEntry("GameGold", 0)), std::string::npos);

    // More gold and waste than the last expansion cost are put back, so that a lack of either is
    // not what stops the next press.
    GameData::SetGold(50'000);
    GameData::Waste = 5'000;
    camp.m_Btn_expand->onClick.Invoke();  // hidden at the top level; pressed anyway
    EXPECT_EQ(GameData::CampLv, 4);
    EXPECT_EQ(GameData::Gold(), 50'000);
}

TEST_F(CampScenarioTest, HiringRaisesTheSoldierCapUntilItIsFull) {
    storedBeforeBoot_ = {{"CampLv", 2}, {"Food", 1'000}, {"SoldierMaxNum", 32}};
    Boot(1, 10'000);
    game::CampPanel& camp = OpenCamp();
    EXPECT_EQ(camp.m_Txt_addFNeed->text(), "600");
    // Despite its name this text carries the gold price: the hire takes 10,000 - 1,500 = 8,500
    // gold and 1,000 - 600 = 400 food.
    EXPECT_EQ(camp.m_Txt_addWNeed->text(), "1500");
    ASSERT_TRUE(camp.m_Btn_addPeople->gameObject().activeInHierarchy());
    Tap(camp.m_Btn_addPeople.Get());
    EXPECT_EQ(GameData::SoldierMaxNum, 33);
    EXPECT_EQ(GameData::CampWorkerMaxNum, 1);
    EXPECT_EQ(GameData::Food, 400);
    EXPECT_EQ(GameData::Gold(), 8'500);
    EXPECT_EQ(PlayerPrefs::GetInt("GameGold"), 8'500);
    EXPECT_EQ(PlayerPrefs::GetInt("SoldierMaxNum"), 33);
    EXPECT_EQ(camp.m_Txt_people->text(), "2/1");
    EXPECT_EQ(camp.m_Txt_addFNeed->text(), "300") << "priced by worker level from now on";
    EXPECT_TRUE(camp.populationMax->activeSelf());
    // The 400 food left still covers the new price of 300, so the refusal is not for want of food.
    camp.m_Btn_addPeople->onClick.Invoke();
    EXPECT_EQ(GameData::SoldierMaxNum, 33) << "the cap is full";
    EXPECT_EQ(GameData::Gold(), 8'500);
}

TEST_F(CampScenarioTest, CollectedCampGoldIsPaidOnceAcrossARestart) {
    storedBeforeBoot_ = {{"CampGold", 57}};
    Boot(1, 100);
    game::CampPanel& camp = OpenCamp();
    EXPECT_EQ(camp.m_Txt_collectGold->text(), "57");
    Tap(camp.m_Btn_getIt.Get());
    Seconds(2.0);
    EXPECT_EQ(GameData::Gold(), 157);
    EXPECT_EQ(GameData::CampGold, 0);
    Tap(camp.m_Btn_getIt.Get());
    Seconds(2.0);
    EXPECT_EQ(GameData::Gold(), 157) << "nothing left to collect";
    // Both the payment and the emptied camp must have been stored: a camp still holding its 57
    // could be collected again, for 157 + 57 = 214 gold.
    Reboot(1);
    EXPECT_EQ(GameData::CampGold, 0);
    EXPECT_EQ(GameData::Gold(), 157);
}

TEST_F(CampScenarioTest, AtCampLevelZeroTheWorkersStandIdleAndAStoredLevelAboveFourShowsTheTop) {
    Boot(1);
    const int food = GameData::Food;
    std::vector<game::Worker*> workers;
    runtime_->FindObjectsOfType(workers);
    ASSERT_EQ(workers.size(), 2u);
    std::vector<glm::vec3> places;
    for (const game::Worker* worker : workers) {
        EXPECT_FALSE(worker->hasPoints());
        places.push_back(worker->transform().position());
    }
    Seconds(13.0);
    for (std::size_t i = 0; i < workers.size(); ++i) {
        EXPECT_EQ(workers[i]->transform().position(), places[i]) << "idle at level 0";
    }
    EXPECT_EQ(GameData::Food, food);

    storedBeforeBoot_ = {{"CampLv", 9}};
    // The old game has to go before another Boot in this process. The Worker pointers collected
    // above die with it, which is why the list is cleared and filled again.
    runtime_.reset();
    game::UIPanelManager::ResetForTests();
    Boot(1);
    const game::CampingManager& camp = game::CampingManager::Instance();
    // Houses are indexed from 0, so a stored level of 9 shows entry 3, the house of level 4.
    EXPECT_TRUE(camp.houseLvObjs.at(3)->activeSelf());
    workers.clear();
    runtime_->FindObjectsOfType(workers);
    ASSERT_EQ(workers.size(), 2u);
    for (const game::Worker* worker : workers) {
        EXPECT_TRUE(worker->hasPoints()) << "the top level's points";
    }
}

TEST_F(CampScenarioTest, EveryPurchaseKeepsItsGoldWhenTheProcessIsKilledASecondAfterTheTap) {
    // One purchase: before and gold are what the child starts with, act is what it does, and after
    // and goldAfter are what the parent must find once it has booted on the data left behind.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> before;
        int gold;
        std::function<void()> act;
        std::vector<std::pair<std::string, int>> after;
        int goldAfter;
    };
    // Gold by case: 20,000 - 18,000 = 2,000; 1,000 - 750 = 250; 10 + 640 = 650; 1,600 - 1,500 =
    // 100. The actions capture the fixture, and as fork copies the process they work on the
    // child's copy of it.
    const std::vector<Case> cases = {
        {"expand",
         {{"CampLv", 3}, {"Waste", 1'500}},
         20'000,
         [this] { Tap(OpenCamp().m_Btn_expand.Get()); },
         {{"CampLv", 4}, {"Waste", 0}},
         2'000},
        {"hire",
         {{"CampLv", 1}, {"Food", 400}, {"SoldierMaxNum", 30}},
         1'000,
         [this] { Tap(OpenCamp().m_Btn_addPeople.Get()); },
         {{"SoldierMaxNum", 31}, {"CampWorkerMaxNum", 1}, {"Food", 100}},
         250},
        {"collect",
         {{"CampGold", 640}},
         10,
         [this] { Tap(OpenCamp().m_Btn_getIt.Get()); },
         {{"CampGold", 0}},
         650},
        {"offline cap",
         {{"OfflineLv", 2}},
         1'600,
         [this] { Tap(OpenOffline().m_Btn_upgrade.Get()); },
         {{"OfflineLv", 3}},
         100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storedBeforeBoot_ = c.before;
        KilledASecondAfter(1, c.gold, c.act);
        for (const auto& [key, value] : c.after) {
            // The parent never ran act, so these values come from what the child had written
            // before it was killed.
            EXPECT_EQ(PlayerPrefs::GetInt(key), value) << key;
        }
        EXPECT_EQ(GameData::Gold(), c.goldAfter);
        // No game may be running here when the process forks again, and both files go so that the
        // next case does not load this one's values. Removing a file that is not there is no
        // error.
        runtime_.reset();
        game::UIPanelManager::ResetForTests();
        std::filesystem::remove(dir_.path() / "prefs.xml");
        std::filesystem::remove(dir_.path() / "save.json");
    }
}

TEST_F(CampScenarioTest, TwoHoursAtLevelTenOfferTwelveHundredGoldAndThreeTimesAfterTheVideo) {
    // 7,200 seconds are 120 minutes, and a minute is worth one gold per level: 120 * 10 = 1,200.
    storedBeforeBoot_ = {{"OnlineTime", 7'200}};
    Boot(10, 500);
    game::OfflinePanel& offline = OpenOffline();
    EXPECT_EQ(offline.m_Txt_gold->text(), "1200");
    EXPECT_EQ(offline.m_Txt_maxH->text(), "Maximum: 4H");
    Tap(offline.m_Btn_get.Get());
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("OnlineTime", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("GameGold"), 1'700) << "stored as it is claimed";
    Seconds(2.0);
    EXPECT_EQ(GameData::Gold(), 1'700);
    EXPECT_EQ(offline.m_Txt_gold->text(), "0");
    ASSERT_TRUE(offline.RewardPanel->activeSelf()) << "two hours gave chests";
    Tap(offline.m_Btn_getReward.Get());

    // Setting the time in the running game spares a restart. The next button's name says x2, but
    // it pays three times 1,200, which is 3,600.
    GameData::OnlineTime = 7'200.f;
    Frame();
    Tap(offline.m_Btn_getx2.Get());
    Seconds(2.0);
    EXPECT_EQ(GameData::Gold(), 1'700 + 3'600);
    EXPECT_EQ(PlayerPrefs::GetInt("OnlineTime", -1), 0);
}

TEST_F(CampScenarioTest, SixHoursAtOfflineLevelZeroFillTheBarAndOnlyTheFirstFourHoursGiveChests) {
    // Offline level 0 counts at most 4 hours, so the last two earn nothing: 4 * 60 minutes * level
    // 3 = 720 gold.
    storedBeforeBoot_ = {{"OnlineTime", 6 * 3'600}};
    Boot(3);
    game::OfflinePanel& offline = OpenOffline();
    EXPECT_FLOAT_EQ(offline.m_Img_bar->fillAmount(), 1.f);
    EXPECT_EQ(offline.m_Txt_gold->text(), std::to_string(4 * 60 * 3));
    EXPECT_EQ(offline._rewardProgress, 4);
    EXPECT_EQ(PlayerPrefs::GetInt("ChestHoursGearSave"), 4);
    // Comparing the two conditions checks both directions: hours 1 to 4 must hold chests of the
    // first kind and hours 5 to 12 none.
    for (int hour = 1; hour <= 12; ++hour) {
        const std::vector<int>& chests = offline.hoursRewardDic.at(hour);
        EXPECT_EQ(chests[0] > 0, hour <= 4) << hour;
        EXPECT_EQ(chests[1] + chests[2], 0) << hour;
    }
    const int copper = offline._copperCount;
    EXPECT_GE(copper, 4);
    EXPECT_LE(copper, 7);
    EXPECT_EQ(offline.m_Txt_box1Num->text(), std::to_string(copper));
    EXPECT_FALSE(offline.m_Img_box2->gameObject().activeSelf());

    Tap(offline.m_Btn_close.Get());
    EXPECT_EQ(test::TopPanel(), "GamePanel");
    game::OfflinePanel& again = OpenOffline();
    EXPECT_EQ(again._copperCount, copper) << "entering again produces nothing new";
}

TEST_F(CampScenarioTest, ThreeCopperChestsOpenIntoThreeFragmentsOfTheCommonSkin) {
    std::filesystem::create_directories(dir_.path());
    // Has to be in place before Boot. The stream is a temporary, so the file is flushed and closed
    // by the end of this statement.
    std::ofstream(dir_.path() / "save.json")
        << R"({"TreasureChestDic": {"1": [1, 0, 0], "2": [1, 0, 0], "3": [1, 0, 0]}})";
    Boot(1);
    game::OfflinePanel& offline = OpenOffline();
    EXPECT_EQ(offline._copperCount, 3);
    // A seed whose three draws all fall below 80: three fragments of skin 2, (0, 1).
    engine::Random::InitState(2);
    Tap(offline.m_Btn_get.Get());
    ASSERT_TRUE(offline.RewardPanel->activeSelf());
    const game::SkinFragGrid* first = offline.SkinFragGrids.front().Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->skinId, 2);
    EXPECT_EQ(first->txtFragNum->text(), "X3");
    // Fragments of one skin share a tile, so the three fill the first and leave the second unused.
    EXPECT_FALSE(offline.SkinFragGrids.at(1)->inited());
    EXPECT_EQ(PlayerPrefs::GetInt("SkinFrag_0_1"), 3);
    EXPECT_EQ(game::offline_chests::Totals(game::offline_chests::Load()),
              (game::offline_chests::Counts{0, 0, 0}))
        << "the chests are gone from the save file";

    EXPECT_FALSE(offline.m_Btn_getReward->gameObject().activeSelf()) << "while the tiles pop in";
    Seconds(2.0);
    Tap(offline.m_Btn_getReward.Get());
    EXPECT_FALSE(offline.RewardPanel->activeSelf());
    EXPECT_EQ(offline.m_Txt_box1Num->text(), "0");
}

TEST_F(CampScenarioTest, TheLastCapUpgradeReachesTwelveHoursAndTheButtonGoes) {
    // The limit is 4 hours at offline level 0 and has grown by one per level here: 7 gives 11
    // hours, 8 gives 12.
    storedBeforeBoot_ = {{"OfflineLv", 7}};
    Boot(1, 4'100);
    game::OfflinePanel& offline = OpenOffline();
    EXPECT_EQ(offline.m_Txt_upgrade->text(), "4000");
    EXPECT_EQ(offline.m_Txt_maxH->text(), "Maximum: 11H");
    Tap(offline.m_Btn_upgrade.Get());
    EXPECT_EQ(GameData::OfflineLv, 8);
    EXPECT_EQ(GameData::OfflineMaxS, 12 * 3'600);
    EXPECT_EQ(GameData::Gold(), 100);
    EXPECT_EQ(PlayerPrefs::GetInt("GameGold"), 100);
    EXPECT_EQ(offline.m_Txt_maxH->text(), "Maximum: 12H");
    EXPECT_FALSE(offline.m_Btn_upgrade->gameObject().activeSelf());
    EXPECT_TRUE(offline.m_Txt_upgradeMax->gameObject().activeSelf());
    EXPECT_TRUE(offline.m_Img_box3->gameObject().activeSelf()) << "gold chests from level 5";
    GameData::SetGold(100'000);
    offline.m_Btn_upgrade->onClick.Invoke();
    EXPECT_EQ(GameData::OfflineLv, 8) << "no upgrade past twelve hours";
    EXPECT_EQ(GameData::Gold(), 100'000);
}

TEST_F(CampScenarioTest, TheSkinFragmentSubPanelGrantsTheFragmentsItShows) {
    Boot(1);
    game::OfflinePanel& offline = OpenOffline();
    // GetTreasureType judges the time anew at each call, so it is set straight in GameData: one
    // hour gives nothing, twelve hours give 10 fragments.
    GameData::OnlineTime = 3'600.f;
    EXPECT_FALSE(offline.GetTreasureType()) << "under four hours: nothing";
    GameData::OnlineTime = 12 * 3'600.f;
    ASSERT_TRUE(offline.GetTreasureType());
    EXPECT_EQ(offline.skinFrag, 10);
    offline.OpenSkinPanel();
    ASSERT_TRUE(offline.m_Img_skinRewardPanel->gameObject().activeSelf());
    const auto [type, index] = GameData::GetTypeById(offline.SkinId);
    EXPECT_EQ(type, offline.CurSelectType);
    EXPECT_EQ(index, offline.CurSelectIndex);
    EXPECT_TRUE(offline.skins.at(static_cast<std::size_t>(offline.SkinId - 1))->activeSelf());
    EXPECT_FALSE(offline.m_Txt_name->text().empty());
    EXPECT_EQ(offline.m_Txt_frag->text(), "+ 10");
    // Fragments are stored by type and index, so skin 2, which is (0, 1), has the key
    // SkinFrag_0_1. The test relies on the growth alone, not on a fixed count.
    const std::string key = "SkinFrag_" + std::to_string(type) + "_" + std::to_string(index);
    const int before = PlayerPrefs::GetInt(key);
    Tap(offline.m_Btn_get2.Get());
    EXPECT_EQ(PlayerPrefs::GetInt(key), before + 10);
    EXPECT_FALSE(offline.m_Img_skinRewardPanel->gameObject().activeSelf());
}

TEST_F(CampScenarioTest, AResetWorkerStartsAgainWithTheWalkToWorkAndAnEmptyBar) {
    storedBeforeBoot_ = {{"CampLv", 1}};
    Boot(1);
    std::vector<game::Worker*> workers;
    runtime_->FindObjectsOfType(workers);
    ASSERT_EQ(workers.size(), 2u);
    game::Worker& worker = *workers.front();
    // On its way back with a load, half way to the store.
    for (int i = 0; i < 60 * 12 && !worker.carryObj->activeSelf(); ++i) {
        Frame();
    }
    // Tells a load picked up from a loop that ran out of its 720 frames.
    ASSERT_TRUE(worker.carryObj->activeSelf());
    Seconds(2.5);
    // Taken with the load still on its way, so that delivering it after the reset would show as
    // extra food.
    const int food = GameData::Food;
    const glm::vec3 from = worker.transform().position();

    // The reset must take effect within the broadcast itself: no frame runs before the four checks
    // that follow.
    game::Messenger::Broadcast(game::GameDefine::Listener::GameReset);
    EXPECT_FALSE(worker.carryObj->activeSelf());
    EXPECT_EQ(worker.goldProgress(), 0.f);
    EXPECT_TRUE(worker.workerBar->activeSelf());
    EXPECT_EQ(worker.barFill->localScale().x, 0.f);
    Seconds(1.5);
    // Measured from where the reset caught the worker: after 1.5 seconds it must be more than half
    // a unit nearer to the work point.
    EXPECT_LT(glm::distance(worker.transform().position(), worker.posTarget),
              glm::distance(from, worker.posTarget) - 0.5f)
        << "walking back to the work point";
    Seconds(2.5);
    EXPECT_TRUE(worker.working()) << "at work again";
    EXPECT_EQ(GameData::Food, food) << "the interrupted load was not delivered";
}

}  // namespace camp_scenario_test
}  // namespace app
