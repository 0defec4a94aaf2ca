/*
 * Sets up the play scene for skill tests, with helpers that raise levels and a log of the level-up
 * announcements. Raise sends a message instead of calling the manager, so the manager must be
 * listening by then; SetUp therefore runs a frame before any test body begins. The log collects
 * ids in the order they are announced.
 */
#pragma once

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/combat/SkillManager.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/squad/PlayerController.h"
#include "tests/game/flow/PlaySceneFixture.h"

namespace game::test {

// Writes down every "PlayerSkillLevelUpUI" id.
class SkillUiLog : public engine::Component {
public:
    std::vector<int> ids;

    void Awake() override {
        Messenger::AddListener<int>(GameDefine::Listener::PlayerSkillLevelUpUI, this,
                                    &SkillUiLog::Record);
    }
    // Mirrors Awake, so that the messenger keeps no listener pointing at a destroyed component.
    void OnDestroy() override {
        Messenger::RemoveListener<int>(GameDefine::Listener::PlayerSkillLevelUpUI, this,
                                       &SkillUiLog::Record);
    }

private:
    void Record(int id) { ids.push_back(id); }
};

// The play scene with the skill manager started, a squad controller with a shield object, and
// the run in gameRunning.
class SkillSceneTest : public PlaySceneTest {
protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so the scene may be
        // incomplete here.
        if (HasFatalFailure()) {
            return;
        }
        // A fixed seed makes the random draws the same on every run.
        engine::Random::InitState(20261222);
        skills = &SkillManager::Instance();
        squad = PlayerController::Instance();
        if (!squad) {
            squad = runtime.CreateGameObject("Squad").AddComponent<PlayerController>();
        }
        if (!squad->shieldObj) {
            squad->shieldObj = &runtime.CreateGameObject("Shield", &squad->transform());
        }
        uiLog = runtime.CreateGameObject("SkillUiLog").AddComponent<SkillUiLog>();
        // Gives the components added above a frame to start before the run state is set.
        Frames(1);
        manager->GameState = GameState::gameRunning;
    }

    static void Raise(int id, int times = 1) {
        for (int i = 0; i < times; ++i) {
            Messenger::Broadcast(GameDefine::Listener::PlayerSkillLevelUp, id);
        }
    }
    // Every skill except those listed to its maximum.
    void MaxAllBut(const std::vector<int>& open) {
        for (SkillBase* const skill : skills->skillBases()) {
            const int id = skill->skillData()->tableId;
            if (std::find(open.begin(), open.end(), id) == open.end()) {
                // Raising by the full maximum is enough from any level, because the surplus is
                // ignored.
                Raise(id, skill->skillData()->maxLv);
            }
        }
    }

    SkillManager* skills = nullptr;
    PlayerController* squad = nullptr;
    SkillUiLog* uiLog = nullptr;
};

}  // namespace game::test
