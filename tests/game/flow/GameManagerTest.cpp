/*
 * Runs the game manager inside a loaded play scene and checks what it changes: the game state, the
 * gold, the broadcast messages, the top panel and the flow of game time. The tests call the
 * manager, move the scene on with Seconds or Frames, and read the outcome from GameData,
 * PlayerPrefs, UIPanelManager and the fixture's event log. Gold has two sides here, the amount
 * shown while a count runs and the amount saved, and several tests compare the two at chosen
 * moments. Tests that set the time scale to 0 themselves put it back to 1.
 */
#include <gtest/gtest.h>

#include "PlaySceneFixture.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/progression/QuestType.h"
#include "game/ui/BasePanel.h"
#include "game/ui/GamePanel.h"
#include "game/ui/UIPanelType.h"

namespace game::test {
namespace game_manager_test {

TEST_F(PlaySceneTest, StartsReadyWithTheHudOpen) {
    EXPECT_EQ(manager->GameState, GameState::gameReady);
    EXPECT_EQ(&GameManager::Instance(), manager);
    const BasePanel* top = UIPanelManager::GetTopPanel();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->gameObject().name(), "GamePanel");
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
}

TEST_F(PlaySceneTest, IsGameEndOnlyForWinAndOver) {
    const std::pair<GameState, bool> cases[] = {
        {GameState::gameReady, false},   {GameState::gameGuidance, false},
        {GameState::gameRunning, false}, {GameState::gameWin, true},
        {GameState::gameOver, true},     {GameState::gameBossTime, false},
        {GameState::gameObsTime, false}};
    for (const auto& [state, end] : cases) {
        manager->GameState = state;
        EXPECT_EQ(manager->isGameEnd(), end) << GameStateName(state);
    }
}

TEST_F(PlaySceneTest, ScreenCountAddsExactlyAndBroadcastsInOrder) {
    GameData::SetGold(1000);
    int completions = 0;
    manager->AddMoneyAnimation(
        100, [&] { ++completions; }, false);
    // The count is caught midway, when gold must lie strictly between 1000 and 1100; 0.9 s in, it
    // must have landed on exactly 1100.
    Seconds(0.4);
    EXPECT_GT(GameData::Gold(), 1000);
    EXPECT_LT(GameData::Gold(), 1100);
    Seconds(0.5);
    EXPECT_EQ(GameData::Gold(), 1100);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GameGold"), 1100);
    EXPECT_EQ(completions, 1);
    // The whole log is compared, so a missing, repeated, reordered or unexpected broadcast fails
    // here.
    EXPECT_EQ(log->events, (std::vector<std::string>{"RefreshAdIcon", "GamePanelUI"}));
    const auto* hud = dynamic_cast<const GamePanel*>(UIPanelManager::GetTopPanel());
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->m_Txt_gold->text(), "1100");  // the HUD follows the count's end
}

TEST_F(PlaySceneTest, ARewardIsStoredWhenPromisedSoThatAQuitDuringItsCountKeepsIt) {
    GameData::SetGold(1000);
    manager->AddMoneyAnimation(57, nullptr, true);
    manager->AddOneMoneyAnimation(5, {0.f, 0.f, 10.f}, nullptr);
    // 1000 + 57 + 5 = 1062 is saved before any time has passed for the counts.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GameGold"), 1062);
    Seconds(0.8);
    // Gold() is the partly counted amount here, while the saved figure also holds what is still
    // owed. Taking 100 off the shown amount must therefore save 1062 - 100 = 962, however far the
    // counts have got.
    GameData::SetGold(GameData::Gold() - 100);  // a purchase while the counts run
    GameData::SaveGold();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GameGold"), 962);
    Seconds(2.5);
    EXPECT_EQ(GameData::Gold(), 962);
    EXPECT_EQ(GameData::GoldOwed(), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GameGold"), 962);
}

TEST_F(PlaySceneTest, OverlappingCountsAndOtherChangesAllAddUp) {
    GameData::SetGold(1000);
    manager->AddOneMoneyAnimation(5, {0.f, 0.f, 10.f}, nullptr);
    Seconds(0.5);
    // The second count starts 0.5 s into the first. A count that wrote back a total taken at its
    // own start would wipe out the other changes; 1000 + 5 + 5 + 7 = 1017 comes out only if each
    // adds just its own share.
    manager->AddOneMoneyAnimation(5, {1.f, 0.f, 12.f}, nullptr);
    Seconds(1.7);
    GameData::SetGold(GameData::Gold() + 7);  // a change made while both counts run
    Seconds(1.5);
    EXPECT_EQ(GameData::Gold(), 1017);
}

TEST_F(PlaySceneTest, ScreenCountWithCoinsRunsWhilePaused) {
    GameData::SetGold(100);
    // With game time stopped, the count can reach 100 - 40 = 60 only if it runs on unscaled time.
    engine::Time::SetTimeScale(0.f);
    manager->AddMoneyAnimation(-40, nullptr, true);  // a negative count books spending
    Seconds(2.0);
    EXPECT_EQ(GameData::Gold(), 60);
    EXPECT_EQ(GameData::GoldOwed(), 0);
    engine::Time::SetTimeScale(1.f);
}

TEST_F(PlaySceneTest, OfflineCoinAndDynamicAnalysisOfTheWaitingSquad) {
    GameData::Level = 7;
    EXPECT_EQ(GameManager::GetTheOfflineCoin(3), 630);
    // The leader alone: 1 × powerX2 1 × (2 × PowerLv + skinDmg 1 + 1) × (multi-shot 0 + 1).
    GameData::PowerLv = 0;
    EXPECT_EQ(manager->DynamicAnalysis(), 2);
    GameData::PowerLv = 2;
    manager->powerX2 = 2;
    // 2 × (2 × 2 + 1 + 1) × 1 = 12, where the first case gave 1 × (0 + 1 + 1) × 1 = 2.
    EXPECT_EQ(manager->DynamicAnalysis(), 12);
}

TEST_F(PlaySceneTest, ReloadWithoutRestartBroadcastsBackThenReset) {
    // These values are moved away from their starting ones, so that the checks after the reload
    // show a real reset.
    manager->GameState = GameState::gameOver;
    manager->powerX2 = 2;
    GameData::KillEnemy = 3;
    manager->ComeBack("Lobby");
    Frames(8);
    EXPECT_EQ(log->events, (std::vector<std::string>{"GameBack", "GameReset"}));
    EXPECT_EQ(manager->GameState, GameState::gameReady);
    EXPECT_EQ(manager->powerX2, 1);
    EXPECT_EQ(GameData::KillEnemy, 0);
    EXPECT_EQ(&GameManager::Instance(), manager);  // the reloaded scene's copy removed itself
    std::vector<GameManager*> managers;
    runtime.FindObjectsOfType(managers, true);
    EXPECT_EQ(managers.size(), 1u);
    EXPECT_EQ(UIPanelManager::GetTopPanel()->gameObject().name(), "GamePanel");
}

TEST_F(PlaySceneTest, ReloadWithRestartBroadcastsRestartThenReset) {
    manager->NextLevel("Lobby");
    Frames(8);
    // Only the first message differs from ComeBack's: GameRestart stands in place of GameBack, and
    // GameReset follows in both.
    EXPECT_EQ(log->events, (std::vector<std::string>{"GameRestart", "GameReset"}));
}

TEST_F(PlaySceneTest, WinOpensTheWinPanelAfterItsDelays) {
    manager->GameState = GameState::gameBossTime;
    GameData::KillEnemy = 0;
    manager->GameWinHandle();
    EXPECT_EQ(manager->GameState, GameState::gameWin);
    Seconds(1.0);
    // The kill is counted within the first second, while the panel is still closed; 3.6 s after
    // the win the panel must be on top.
    EXPECT_EQ(GameData::KillEnemy, 1);
    EXPECT_FALSE(UIPanelManager::UIIsOpened(UIPanelType::WinPanel));
    Seconds(2.6);
    EXPECT_EQ(UIPanelManager::GetTopPanel()->gameObject().name(), "WinPanel");
}

TEST_F(PlaySceneTest, InfinityWinReturnsToRunning6Point7SecondsLater) {
    manager->isInfinity = true;
    manager->GameState = GameState::gameBossTime;
    manager->GameWinHandle();
    // The checks at 6.6 s and 6.8 s bracket the return to running.
    Seconds(6.6);
    EXPECT_EQ(manager->GameState, GameState::gameWin);
    Seconds(0.2);
    EXPECT_EQ(manager->GameState, GameState::gameRunning);
    EXPECT_FALSE(UIPanelManager::UIIsOpened(UIPanelType::WinPanel));
    EXPECT_GT(manager->infinityTime, 6.f);
    manager->isInfinity = false;
}

TEST_F(PlaySceneTest, HitPauseStopsGameTimeForItsFrames) {
    // The pause is counted in frames: 30 of them at the target rate of 60 last 0.5 s, so 0.55 s
    // leaves a small margin. A wait on scaled time would never end, as the scale is 0.
    manager->HitPause(30);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.f);
    Seconds(0.55);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
}

TEST_F(PlaySceneTest, PlayTimeCountersRunOnRealTime) {
    // OnlineTime is static and need not start at 0, so only its increase is compared.
    const float online = GameData::OnlineTime;
    engine::Time::SetTimeScale(0.f);
    Seconds(1.0);
    engine::Time::SetTimeScale(1.f);
    EXPECT_NEAR(GameData::OnlineTime - online, 1.f, 0.05f);
}

}  // namespace game_manager_test
}  // namespace game::test

namespace game::test {
namespace game_manager_test {

TEST_F(PlaySceneTest, TheAdNotReadyHintPopsUpOverTheScreensAndFoldsAway) {
    ASSERT_TRUE(manager->adNotLoadTips) << "the play scene names the hint in the UI";
    const engine::Transform& tips = manager->adNotLoadTips->transform();
    EXPECT_FLOAT_EQ(tips.localScale().y, 0.f);
    manager->PlayAdNotLoadTipAnim();
    // The whole sequence (0.7 s up, 1 s held, 0.35 s down) is eased OutQuint, so the hold
    // comes early: 0.4 s in it is fully shown.
    Seconds(0.4);
    // 0.4 s is about 0.195 of the 2.05 s, which OutQuint turns into 1 - 0.805^5, about 0.66. That
    // is 1.36 s into the sequence, inside the hold from 0.7 s to 1.7 s.
    EXPECT_NEAR(tips.localScale().y, 1.f, 1e-3f);
    // This brings the total to 2.2 s, past the sequence's end at 2.05 s.
    Seconds(1.8);
    EXPECT_NEAR(tips.localScale().y, 0.f, 1e-3f);
}

}  // namespace game_manager_test
}  // namespace game::test

namespace game::test {
namespace game_manager_test {

// Writes down the gold the "Collect gold" quest hears of.
class GoldQuestLog : public engine::Component {
public:
    int gold = 0;
    void Awake() override {
        Messenger::AddListener<QuestType, int>(GameDefine::Listener::Quest, this,
                                               &GoldQuestLog::OnQuest);
    }
    // The listener was registered with a plain pointer to this component, so it has to go before
    // the component does, or a later Quest message could reach a destroyed object.
    void OnDestroy() override {
        Messenger::RemoveListener<QuestType, int>(GameDefine::Listener::Quest, this,
                                                  &GoldQuestLog::OnQuest);
    }

private:
    void OnQuest(QuestType type, int amount) { gold += type == QuestType::ColletGold ? amount : 0; }
};

TEST_F(PlaySceneTest, EveryGoldCountReportsItsGoldToTheQuest) {
    // The log must be listening before the first count starts, because the total is read straight
    // after the calls.
    auto* quest = runtime.CreateGameObject("GoldQuestLog").AddComponent<GoldQuestLog>();
    manager->AddMoneyAnimation(100, nullptr, false);
    manager->AddMoneyAnimation(150, {0.f, 0.f, 10.f}, nullptr);
    manager->AddOneMoneyAnimation(5, {0.f, 0.f, 12.f}, nullptr);
    manager->AddMoneyAnimation(0, nullptr, false);
    // 100 + 150 + 5 + 0 = 255 with no time passed in between: the quest hears of the gold when a
    // count is started, not while it runs.
    EXPECT_EQ(quest->gold, 255);
}

}  // namespace game_manager_test
}  // namespace game::test
