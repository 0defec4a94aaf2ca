#pragma once

#include <cstddef>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "engine/render/ParticleSystem.h"
#include "game/data/GameData.h"
#include "game/services/Analytics.h"
#include "game/squad/CharacterState.h"
#include "game/squad/PlayerController.h"
#include "tests/game/flow/PlaySceneFixture.h"

namespace game::test {

// The real play scene with the squad rig "Squad/Squad" placed and started, upgrades at 0, the
// gate balance at its start value.
class SquadTest : public PlaySceneTest {
protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        GameData::SoldierLv = 0;
        GameData::Level = 1;
        GameData::AddReduceRate = GameDefine::doorChangeRate;
        GameData::PlayerLevel = 1;
        GameData::LevelUpNeedExp = 10;
        Analytics::ResetForTests();
        // No screen over the road: the finger steers instead of pressing buttons.
        UIPanelManager::PopAllPanel();
        squad = runtime.FindObjectOfType<PlayerController>();
        if (!squad) {
            const auto* rig = engine::Resources::Load<engine::Prefab>("Squad/Squad");
            ASSERT_NE(rig, nullptr);
            squad = engine::Instantiate(*rig).GetComponent<PlayerController>();
        }
        ASSERT_NE(squad, nullptr);
        Frames(2);
        ASSERT_EQ(squad->targetSub.size(),
                  static_cast<std::size_t>(PlayerController::kFollowerCount));
        ASSERT_TRUE(squad->characterState);
    }

    CharacterState* Follower(std::size_t i) const {
        return squad->targetSub[i]->GetComponent<CharacterState>();
    }

    int ShownFollowers() const {
        int shown = 0;
        for (const auto& follower : squad->targetSub) {
            shown += follower->activeSelf() ? 1 : 0;
        }
        return shown;
    }

    // A squad of `size` through "+" gates, with the balance back at its start value after.
    void GrowTo(int size) {
        if (size > squad->playerTeamHp()) {
            squad->UpdateSoldiersCountNew("+", size - squad->playerTeamHp(), true, false);
        }
        ASSERT_EQ(squad->playerTeamHp(), size);
        GameData::AddReduceRate = GameDefine::doorChangeRate;
        Analytics::ResetForTests();
    }

    void StopJoinEffects() const {
        for (const auto& follower : squad->targetSub) {
            if (CharacterState* unit = follower->GetComponent<CharacterState>(); unit->addEff) {
                unit->addEff->Stop();
            }
        }
    }

    void SetState(GameState state) const { manager->GameState = state; }

    PlayerController* squad = nullptr;
};

}  // namespace game::test
