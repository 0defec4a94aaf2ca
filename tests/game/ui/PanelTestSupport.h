#pragma once

#include <stdlib.h>
#include "engine/core/SourceTree.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/Prefab.h"
#include "engine/io/PrefabFile.h"
#include "engine/io/Resources.h"
#include "game/data/GameData.h"
#include "game/ui/BasePanel.h"
#include "game/ui/UIPanelManager.h"
#include "game/ui/UiRegistration.h"
#include "support/TempDir.h"

namespace game::test {

// Every panel step of the probes, as "<object name>:<step>".
inline std::vector<std::string>& PanelCalls() {
    static std::vector<std::string> calls;
    return calls;
}

// A panel that records its steps and otherwise behaves like the default panel.
class ProbePanel : public BasePanel {
public:
    void OnEnter() override {
        Record("OnEnter");
        BasePanel::OnEnter();
    }
    void OnPause() override { Record("OnPause"); }
    void OnResume() override { Record("OnResume"); }
    void OnExit() override {
        Record("OnExit");
        BasePanel::OnExit();
    }

private:
    void Record(std::string_view step) const {
        PanelCalls().push_back(gameObject().name() + ":" + std::string(step));
    }
};

inline void RegisterPanelTestComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    engine::RegisterEngineComponents(registry);
    RegisterUiComponents(registry);
    registry.Register<ProbePanel>("ProbePanel");
}

using test_support::TempDir;

inline std::filesystem::path GameContent() {
    return engine::SourceTree() / "content";
}

inline std::filesystem::path ContentUi() {
    return GameContent() / "ui";
}

// Points resource loading at a content root for its lifetime.
class ContentRoot {
public:
    explicit ContentRoot(const std::filesystem::path& root)
        : previous_(engine::Resources::contentRoot()) {
        engine::Resources::SetContentRoot(root);
    }
    ~ContentRoot() { engine::Resources::SetContentRoot(previous_); }
    ContentRoot(const ContentRoot&) = delete;
    ContentRoot& operator=(const ContentRoot&) = delete;

private:
    std::filesystem::path previous_;
};

// A content root whose screen templates "UIPanel/<name>" (files ui/<name>.json) are written by
// the test.
class ScreenContent {
public:
    ScreenContent() { std::filesystem::create_directories(dir_.path() / "ui"); }

    void Write(std::string_view name, std::string_view json) const {
        std::ofstream out(dir_.path() / "ui" / (std::string(name) + ".json"),
                          std::ios::binary | std::ios::trunc);
        out << json;
    }

private:
    TempDir dir_;
    ContentRoot root_{dir_.path()};
};

// Log lines one per line, for substring checks.
inline std::string Joined(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) {
        joined += line + "\n";
    }
    return joined;
}

// Reads a template file directly (not through resource paths).
inline std::unique_ptr<engine::Prefab> LoadTemplateFile(const std::filesystem::path& file) {
    nlohmann::json json;
    std::string error;
    if (!engine::ReadContentJson(file, json, error)) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    auto prefab = engine::Prefab::FromJson(json, file.stem().string(), &error);
    EXPECT_NE(prefab, nullptr) << error;
    return prefab;
}

// A runtime with the game's UI root instantiated and the panel manager bound to it.
class PanelTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterPanelTestComponents();
        UIPanelManager::ResetForTests();
        PanelCalls().clear();
        runtime.emplace();
        // The tutorial is done: these tests are about the screens it would point at.
        engine::PlayerPrefs::SetInt("TutorialPro", kTutorialDone);
        tutorial_ = std::exchange(GameData::TutorialPro, kTutorialDone);
        uiRoot = LoadTemplateFile(ContentUi() / "UIRoot.json");
        ASSERT_NE(uiRoot, nullptr);
        BuildUiRoot();
    }
    void TearDown() override {
        GameData::TutorialPro = tutorial_;
        UIPanelManager::ResetForTests();
        runtime.reset();
        engine::Resources::UnloadAll();
    }

    void BuildUiRoot() {
        engine::Instantiate(*uiRoot);
        UIPanelManager::OnInit();
    }

    // The layer container named name under the canvas.
    engine::Transform* Container(std::string_view name) {
        return UIPanelManager::Instance().CanvasTransform().Find(name);
    }

    std::optional<engine::Runtime> runtime;
    std::unique_ptr<engine::Prefab> uiRoot;

    // A step past the tutorial table: the tutorial is completed.
    static constexpr int kTutorialDone = 99;
    int tutorial_ = 0;
};

}  // namespace game::test
