#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/bot/Bot.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "engine/platform/Backend.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycast.h"
#include "game/GameContent.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTable.h"
#include "game/progression/QuestManager.h"
#include "game/squad/PlayerController.h"
#include "game/track/RoadManager.h"
#include "game/ui/BasePanel.h"
#include "game/ui/GamePanel.h"
#include "game/ui/InfinityFailPanel.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/WidgetBinding.h"
#include "game/ui/WinPanel.h"
#include "platform/ads/AdSettings.h"
#include "support/TempDir.h"

namespace app::test {

inline std::string TopPanel() {
    const game::BasePanel* top = game::UIPanelManager::GetTopPanel();
    return top ? top->gameObject().name() : "";
}

template <class Panel>
Panel* Top() {
    return dynamic_cast<Panel*>(game::UIPanelManager::GetTopPanel());
}

// The real game headless from a fresh save, played through its screens: a finger taps the
// buttons where they are drawn, as a player's would. Advertisements pay at once (developer mode).
class ScreenScenarioTest : public testing::Test {
protected:
    // A gold of none keeps the stored gold.
    void Boot(int level, std::optional<int> gold = 0, bool developerMode = true) {
        game::GameManager::SetDeveloperMode(developerMode);
        engine::Backend::SetCurrent(&backend_);
        engine::Random::InitState(1);
        runtime_ = std::make_unique<engine::Runtime>();
        runtime_->OpenStorage(dir_.path());
        engine::PlayerPrefs::SetInt("Level", level);
        if (gold) {
            engine::PlayerPrefs::SetInt("GameGold", *gold);
        }
        engine::PlayerPrefs::SetInt("TutorialPro", tutorialPro_);
        for (const auto& [key, value] : storedBeforeBoot_) {
            engine::PlayerPrefs::SetInt(key, value);
        }
        std::string error;
        ASSERT_TRUE(game::SetUpContent(DefaultContentDir(), tables_, &error)) << error;
        ASSERT_TRUE(game::StartGameScenes(*runtime_));
        UntilLobby();
    }
    // A new process on the same data folder: the stores are flushed and read back.
    void Reboot(int level) {
        runtime_.reset();
        game::UIPanelManager::ResetForTests();
        storedBeforeBoot_.clear();
        Boot(level, std::nullopt);
    }
    // The program closed and started again on the same data folder, nothing set before boot:
    // the stores are flushed, the progress the game holds in memory is forgotten, and the new
    // run reads it back from the files.
    void Restart() {
        runtime_.reset();
        game::UIPanelManager::ResetForTests();
        game::GameData::SetGold(0);
        game::GameData::Level = game::GameData::PowerLv = game::GameData::SpeedLv =
            game::GameData::SoldierLv = 0;
        runtime_ = std::make_unique<engine::Runtime>();
        runtime_->OpenStorage(dir_.path());
        std::string error;
        ASSERT_TRUE(game::SetUpContent(DefaultContentDir(), tables_, &error)) << error;
        ASSERT_TRUE(game::StartGameScenes(*runtime_));
        UntilLobby();
    }
    void TearDown() override {
        runtime_.reset();
        game::UIPanelManager::ResetForTests();
        game::GameTable::UseTables(nullptr);
        engine::Backend::SetCurrent(nullptr);
        game::GameManager::SetDeveloperMode(false);
        platform::AdConfig::Configure({});
    }

    void Frame() { runtime_->Frame(engine::HeadlessBackend::kFrameDelta); }
    void Seconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) {
            Frame();
        }
    }
    // Until the lobby shows (a tutorial step may stand over it), waiting for a run to start.
    void UntilLobby() {
        const auto up = [this] {
            return (TopPanel() == "GamePanel" || TopPanel() == "TutorialPanel") &&
                   State() == game::GameState::gameReady;
        };
        for (int i = 0; i < 600 && !up(); ++i) {
            Frame();
        }
        ASSERT_TRUE(up()) << TopPanel();
        hud_ = dynamic_cast<game::GamePanel*>(
            game::UIPanelManager::GetPanelNoIns(game::UIPanelType::GamePanel));
        ASSERT_NE(hud_, nullptr);
    }
    void Until(const std::string& panel, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0) && TopPanel() != panel; ++i) {
            Frame();
        }
        ASSERT_EQ(TopPanel(), panel);
    }
    game::GameState State() const { return game::GameManager::Instance().GameState; }

    // Puts the finger on the widget's centre for a frame; Release lifts it there, which clicks.
    void Press(const engine::Component* widget) {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->gameObject().activeInHierarchy()) << widget->gameObject().name();
        const auto corners =
            widget->gameObject().GetComponent<engine::RectTransform>()->GetWorldCorners();
        finger_ = {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
        runtime_->input().PointerDown(finger_);
        Frame();
    }
    void Release() {
        runtime_->input().PointerUp(finger_);
        Frame();
    }
    void Tap(const engine::Component* widget) {
        Press(widget);
        Release();
    }
    // The lobby's play (or infinity) button, the skin trial declined if it is offered, then the
    // start tap.
    void StartFromLobby(bool infinity) {
        Tap(infinity ? hud_->m_Btn_infinte.Get() : hud_->m_Btn_play.Get());
        if (TopPanel() == "SkinTryPanel") {
            const engine::GameObject* close = game::FindDescendant(
                game::UIPanelManager::GetTopPanel()->gameObject(), "m_Btn_Close");
            ASSERT_NE(close, nullptr);
            Tap(close->GetComponent<engine::Button>());
        }
        ASSERT_EQ(TopPanel(), "GamePanel");
        Tap(hud_->m_Btn_start.Get());
        ASSERT_EQ(State(), game::GameState::gameRunning);
    }
    // A row of saws right across the road, close ahead: the squad runs into it.
    void SawsAhead() {
        const engine::Prefab* gear = engine::Resources::Load<engine::Prefab>("Track/Gear");
        ASSERT_NE(gear, nullptr);
        engine::Transform& road = game::RoadManager::Instance().transform();
        for (float x = -3.f; x <= 3.01f; x += 0.75f) {
            engine::GameObject& saw = engine::Instantiate(*gear, &road);
            saw.transform().SetPosition({x, 0.5f, 6.f});
        }
    }

    // Stored ints a test sets before the game boots.
    std::vector<std::pair<std::string, int>> storedBeforeBoot_;
    // The stored tutorial step at boot: past the table (done) unless a test follows it.
    int tutorialPro_ = 99;
    test_support::TempDir dir_;
    engine::HeadlessBackend backend_;
    std::unique_ptr<engine::Runtime> runtime_;
    game::Tables tables_;
    game::GamePanel* hud_ = nullptr;
    glm::vec2 finger_{0.f};
};

}  // namespace app::test
