#pragma once

#include <string_view>

#include <glm/vec3.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "game/combat/EnemyManager.h"
#include "game/flow/PlaySceneFixture.h"
#include "game/progression/QuestType.h"
#include "game/squad/CharacterState.h"
#include "game/squad/PlayerController.h"

namespace game::test {

// Counts the kill reports of the quests.
class KillQuestLog : public engine::Component {
public:
    int kills = 0;

    void Awake() override {
        Messenger::AddListener<QuestType, int>(GameDefine::Listener::Quest, this,
                                               &KillQuestLog::OnQuest);
    }
    void OnDestroy() override {
        Messenger::RemoveListener<QuestType, int>(GameDefine::Listener::Quest, this,
                                                  &KillQuestLog::OnQuest);
    }

private:
    void OnQuest(QuestType type, int amount) {
        if (type == QuestType::KillEnemy) {
            kills += amount;
        }
    }
};

// The real play scene, with units built in code or copied from the enemy templates.
class EnemySceneTest : public PlaySceneTest {
protected:
    static const engine::Prefab& Template(std::string_view path) {
        const engine::Prefab* const prefab = engine::Resources::Load<engine::Prefab>(path);
        EXPECT_NE(prefab, nullptr) << path;
        return *prefab;
    }

    void TearDown() override {
        EnemyManager::Instance().ClearLiveEnemies();
        PlaySceneTest::TearDown();
    }

    // A bare unit whose foot point stands at `foot` (the unit's object half a unit above).
    CharacterState& MakeUnit(const glm::vec3& foot, bool isBoss = false) {
        engine::GameObject& object = runtime.CreateGameObject("Unit");
        object.transform().SetPosition(foot + glm::vec3(0.f, 0.5f, 0.f));
        engine::GameObject& footObject = runtime.CreateGameObject("Foot", &object.transform());
        footObject.transform().SetPosition(foot);
        CharacterState* const unit = object.AddComponent<CharacterState>();
        unit->footPoint = &footObject.transform();
        unit->isBoss = isBoss;
        return *unit;
    }

    // A copy of a content template at a world position, facing -Z (toward the squad) unless
    // told otherwise.
    engine::GameObject& Spawn(std::string_view path, const glm::vec3& position,
                              float yawDegrees = 180.f) {
        return engine::Instantiate(Template(path), position,
                                   glm::quat(glm::radians(glm::vec3(0.f, yawDegrees, 0.f))));
    }

    // The play scene's squad with `followers` soldiers shown, past the start's immunity.
    // Followers stand in their formation slots until a test moves them.
    PlayerController& BuildSquad(int followers) {
        PlayerController* const squad = PlayerController::Instance();
        EXPECT_NE(squad, nullptr) << "the play scene holds the squad";
        if (followers > 0) {
            squad->UpdateSoldiersCountNew("+", followers, false, false);
        }
        Seconds(0.3);
        return *squad;
    }

    // Stops every member's animator, so that no shot frame comes and the squad fires nothing.
    static void HoldFire(const PlayerController& squad) {
        if (engine::Animator* leader =
                squad.characterState ? squad.characterState->anim.Get() : nullptr) {
            leader->SetEnabled(false);
        }
        for (const auto& member : squad.targetSub) {
            const auto* unit = member ? member->GetComponent<CharacterState>() : nullptr;
            if (engine::Animator* animator = unit ? unit->anim.Get() : nullptr) {
                animator->SetEnabled(false);
            }
        }
    }

    static CharacterState& Follower(const PlayerController& squad, int index) {
        return *squad.targetSub.at(static_cast<std::size_t>(index))->GetComponent<CharacterState>();
    }

    // An empty object to measure distances from.
    engine::Transform& Point(const glm::vec3& position) {
        engine::Transform& point = runtime.CreateGameObject("Point").transform();
        point.SetPosition(position);
        return point;
    }
};

}  // namespace game::test
