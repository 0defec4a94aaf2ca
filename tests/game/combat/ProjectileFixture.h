#pragma once

#include <cmath>
#include <filesystem>
#include <string>
#include "engine/core/SourceTree.h"

#include <gtest/gtest.h>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/platform/Backend.h"
#include "engine/platform/HeadlessBackend.h"
#include "game/GameContent.h"
#include "game/combat/EnemyManager.h"
#include "game/core/PoolManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTable.h"
#include "game/squad/CharacterState.h"

namespace game::test {

// A bare world with the real content, a run controller that never starts (no panels, no
// warm-up), a pool manager, and helpers to place units and step physics.
class ProjectileTest : public testing::Test {
protected:
    // One physics step per frame.
    static constexpr float kStep = 0.02f;

    void SetUp() override {
        engine::Backend::SetCurrent(&backend);
        engine::Random::InitState(7);
        std::string error;
        ASSERT_TRUE(SetUpContent(engine::SourceTree() / "content", tables, &error)) << error;
        engine::GameObject& managerObject = runtime.CreateGameObject("GameManager");
        manager = managerObject.AddComponent<GameManager>();
        manager->SetEnabled(false);
        runtime.CreateGameObject("PoolManager").AddComponent<PoolManager>();
    }
    void TearDown() override {
        GameTable::UseTables(nullptr);
        engine::Backend::SetCurrent(nullptr);
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            runtime.Frame(kStep);
        }
    }
    void Seconds(float seconds) { Steps(static_cast<int>(seconds / kStep + 0.5f)); }
    // A copy fresh from its template starts, and so begins to take physics steps, in the next
    // frame; this runs that frame so that flights in the tests begin with their first step.
    void LetStart(const engine::Component& component) {
        if (!component.started()) {
            Steps(1);
        }
    }

    // Where a bullet waits untouched by the bodies standing on the road (they start at y = 0).
    static constexpr glm::vec3 kBelowRoad{0.f, -0.45f, 0.f};
    // A foot point on the road `distance` away from kBelowRoad, along +X.
    static glm::vec3 AtDistance(float distance) {
        return {std::sqrt(distance * distance - kBelowRoad.y * kBelowRoad.y), 0.f, 0.f};
    }

    // An enemy-layer unit standing at `at`: a 1 × 2 × 1 body from its feet up, hp hit points.
    CharacterState& MakeUnit(const glm::vec3& at, int hp, const std::string& tag = "Enemy") {
        engine::GameObject& object = runtime.CreateGameObject("Unit");
        object.SetTag(tag);
        object.SetLayer(engine::Layers::NameToLayer("Enemy"));
        object.transform().SetPosition(at);
        auto* body = object.AddComponent<engine::BoxCollider>();
        body->size = glm::vec3(1.f, 2.f, 1.f);
        body->center = glm::vec3(0.f, 1.f, 0.f);
        auto* unit = object.AddComponent<CharacterState>();
        unit->characterData.ChangeHp(hp);
        unit->footPoint = &object.transform();
        return *unit;
    }
    CharacterState& MakeRegisteredUnit(const glm::vec3& at, int hp) {
        CharacterState& unit = MakeUnit(at, hp);
        EnemyManager::Instance().AddEnemy(&unit);
        return unit;
    }

    engine::HeadlessBackend backend;
    engine::Runtime runtime;
    Tables tables;
    GameManager* manager = nullptr;
};

}  // namespace game::test
