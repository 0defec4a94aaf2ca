#pragma once

#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/PoolManager.h"
#include "game/core/SpawnInit.h"
#include "game/flow/PlaySceneFixture.h"
#include "game/squad/PlayerController.h"
#include "game/track/RoadManager.h"

namespace game::test {

// Stands in for a projectile component: the bullet's root carries it, its trigger sits on a
// child, the way the real bullet templates are built.
class BulletBody final : public engine::Component, public IBulletInit {
public:
    void InitDir(float, const glm::vec3&, float, int, std::string_view,
                 const SkillParamData&) override {}
};

// The real play scene with the squad rig, and the track templates. Pieces are placed well ahead
// of the squad so that only the contacts a test makes by hand reach them.
class TrackPieceTest : public PlaySceneTest {
protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        engine::Random::InitState(7);
        squad = PlayerController::Instance();
        if (!squad) {
            const auto* const rig = engine::Resources::Load<engine::Prefab>("Squad/Squad");
            ASSERT_NE(rig, nullptr) << engine::Resources::lastError();
            engine::Instantiate(*rig);
            Frames(1);
            squad = PlayerController::Instance();
            ASSERT_NE(squad, nullptr);
        }
        engine::Transform* const probe = squad->transform().Find("Leader/Probe");
        ASSERT_NE(probe, nullptr);
        leaderProbe = probe->gameObject().GetComponent<engine::CapsuleCollider>();
        ASSERT_NE(leaderProbe, nullptr);
        std::string error;
        bulletTemplate =
            engine::Prefab::FromJson(nlohmann::json::parse(R"({"name": "TestBullet", "children": [
                {"name": "Trigger", "tag": "Bullet", "layer": "Bullet",
                 "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 0.2}]}]})"),
                                     "TestBullet", &error);
        ASSERT_NE(bulletTemplate, nullptr) << error;
    }

    engine::GameObject& Place(std::string_view path, const glm::vec3& position = glm::vec3(0.f)) {
        const engine::Prefab* const prefab = engine::Resources::Load<engine::Prefab>(path);
        EXPECT_NE(prefab, nullptr) << path << ": " << engine::Resources::lastError();
        engine::GameObject& object =
            engine::Instantiate(*prefab, position, glm::quat(1.f, 0.f, 0.f, 0.f));
        return object;
    }

    void SetSquadSize(int size) { squad->SetPlayerTeamHp(size); }

    // A pooled bullet; returns its trigger collider.
    engine::Collider& Bullet() {
        engine::GameObject* const root = PoolManager::SpawnObject(
            bulletTemplate.get(), glm::vec3(0.f, 0.f, -50.f), glm::quat(1.f, 0.f, 0.f, 0.f));
        EXPECT_NE(root, nullptr);
        if (!root->GetComponent<BulletBody>()) {
            root->AddComponent<BulletBody>();
        }
        auto* const trigger =
            root->transform().Find("Trigger")->gameObject().GetComponent<engine::SphereCollider>();
        trigger->SetEnabled(false);  // touched by hand
        return *trigger;
    }

    PlayerController* squad = nullptr;
    engine::CapsuleCollider* leaderProbe = nullptr;
    std::unique_ptr<engine::Prefab> bulletTemplate;
};

}  // namespace game::test
