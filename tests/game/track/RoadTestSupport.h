#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include "engine/core/SourceTree.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "engine/platform/Backend.h"
#include "engine/platform/HeadlessBackend.h"
#include "game/GameContent.h"
#include "game/core/PoolManager.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTable.h"
#include "game/ui/UIPanelManager.h"

namespace game::test {

// A bare run for road tests: the real tables and component types, resources from the road
// fixtures (level layouts LevelRoad1..8 and LevelRoadInfinity, a plain end boss, a test segment,
// gate and section boss), an object pool and the run controller.
class RoadTest : public testing::Test {
protected:
    static std::filesystem::path SourceContent() { return engine::SourceTree() / "content"; }
    static std::filesystem::path FixtureContent() {
        return engine::SourceTree() / "tests/game/track/fixtures/content";
    }

    void SetUp() override {
        engine::Backend::SetCurrent(&backend);
        std::string error;
        ASSERT_TRUE(SetUpContent(SourceContent(), tables, &error)) << error;
        engine::Resources::SetContentRoot(FixtureContent());
        engine::Random::InitState(20261222);
        runtime.CreateGameObject("PoolManager").AddComponent<PoolManager>();
        manager = &GameManager::Instance();
        Frames(1);
        GameData::LvReset();
        GameData::Level = 1;
        GameData::InfinityLevel = 1;
        GameData::PowerLv = 0;
        manager->isInfinity = false;
        manager->fowardSpeed = 10;
    }
    void TearDown() override {
        manager->isInfinity = false;
        UIPanelManager::ResetForTests();
        GameTable::UseTables(nullptr);
        engine::Resources::SetContentRoot(SourceContent());
        engine::Backend::SetCurrent(nullptr);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            runtime.Frame(engine::HeadlessBackend::kFrameDelta);
        }
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

    // A template made from JSON for this test; lives as long as the test.
    const engine::Prefab& MakePrefab(const nlohmann::json& json, const std::string& path) {
        std::string error;
        std::unique_ptr<engine::Prefab> prefab = engine::Prefab::FromJson(json, path, &error);
        EXPECT_NE(prefab, nullptr) << error;
        prefabs.push_back(std::move(prefab));
        return *prefabs.back();
    }

    engine::HeadlessBackend backend;
    engine::Runtime runtime;
    Tables tables;
    GameManager* manager = nullptr;
    std::vector<std::unique_ptr<engine::Prefab>> prefabs;
};

}  // namespace game::test
