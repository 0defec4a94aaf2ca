/*
 * Starts the real play scene without a window and hands tests a running GameManager. SetUp
 * installs the headless backend, fills the tables from the content directory, loads "Lobby" and
 * runs a few frames before it looks the manager up; tests then move time on themselves through
 * Frames or Seconds. The broadcast log is added last, so it holds only what is sent after the
 * scene has started. Backend, tables and panels are also reachable through static state, which
 * TearDown clears before the fixture's members die.
 */
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/SourceTree.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/SceneLoader.h"
#include "engine/platform/Backend.h"
#include "engine/platform/HeadlessBackend.h"
#include "game/GameContent.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTable.h"
#include "game/ui/UIPanelManager.h"

namespace game::test {

// Writes down the flow's broadcasts in the order they arrive; survives scene loads.
class BroadcastLog : public engine::Component {
public:
    std::vector<std::string> events;

    // Every subscription made here needs its twin in OnDestroy with the same event, method and
    // argument type.
    void Awake() override {
        Messenger::AddListener(GameDefine::Listener::GameRestart, this, &BroadcastLog::Restart);
        Messenger::AddListener(GameDefine::Listener::GameBack, this, &BroadcastLog::Back);
        Messenger::AddListener(GameDefine::Listener::GameReset, this, &BroadcastLog::Reset);
        Messenger::AddListener<bool>(GameDefine::Listener::RefreshAdIcon, this,
                                     &BroadcastLog::AdIcon);
        Messenger::AddListener(GameDefine::Listener::GamePanelUI, this, &BroadcastLog::PanelUi);
    }
    void OnDestroy() override {
        Messenger::RemoveListener(GameDefine::Listener::GameRestart, this, &BroadcastLog::Restart);
        Messenger::RemoveListener(GameDefine::Listener::GameBack, this, &BroadcastLog::Back);
        Messenger::RemoveListener(GameDefine::Listener::GameReset, this, &BroadcastLog::Reset);
        Messenger::RemoveListener<bool>(GameDefine::Listener::RefreshAdIcon, this,
                                        &BroadcastLog::AdIcon);
        Messenger::RemoveListener(GameDefine::Listener::GamePanelUI, this, &BroadcastLog::PanelUi);
    }

private:
    void Restart() { events.push_back("GameRestart"); }
    void Back() { events.push_back("GameBack"); }
    void Reset() { events.push_back("GameReset"); }
    // The flag is dropped: the log compares the order of events, so an event with an argument is
    // noted by name like the others.
    void AdIcon(bool) { events.push_back("RefreshAdIcon"); }
    void PanelUi() { events.push_back("GamePanelUI"); }
};

// The real content's play scene ("Lobby"), loaded and started, with a broadcast log.
class PlaySceneTest : public testing::Test {
protected:
    // A failed ASSERT ends SetUp and gtest then skips the test body, so bodies may use `manager`
    // and `log` without a null check.
    void SetUp() override {
        engine::Backend::SetCurrent(&backend);
        std::string error;
        ASSERT_TRUE(SetUpContent(ContentDir(), tables, &error)) << error;
        runtime.SetSceneSource(std::make_unique<engine::JsonSceneSource>());
        // The tutorial is done (a step past the table): these tests are about what is under it.
        engine::PlayerPrefs::SetInt("TutorialPro", 99);
        ASSERT_TRUE(runtime.LoadSceneAsync("Lobby"));
        // The load is asynchronous; the scene's objects can be looked up only after frames have
        // run.
        Frames(3);
        manager = runtime.FindObjectOfType<GameManager>();
        ASSERT_NE(manager, nullptr);
        engine::GameObject& logObject = runtime.CreateGameObject("BroadcastLog");
        runtime.DontDestroyOnLoad(logObject);
        log = logObject.AddComponent<BroadcastLog>();
    }
    void TearDown() override {
        UIPanelManager::ResetForTests();
        GameTable::UseTables(nullptr);
        engine::Backend::SetCurrent(nullptr);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            runtime.Frame(engine::HeadlessBackend::kFrameDelta);
        }
    }
    // Rounds to the nearest frame, so 0.35 s gives 21 frames and 2.2 s gives 132. The 60 has to
    // agree with kFrameDelta.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    // The content the scene is read from.
    virtual std::filesystem::path ContentDir() const { return engine::SourceTree() / "content"; }

    // Declared before `runtime`, so it is destroyed after it.
    engine::HeadlessBackend backend;
    engine::Runtime runtime;
    Tables tables;
    GameManager* manager = nullptr;
    BroadcastLog* log = nullptr;
};

}  // namespace game::test
