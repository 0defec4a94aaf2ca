/*
 * Checks that building the lobby already reads the listed prefabs and sounds that a run needs
 * later. The fixture copies the content folder to a temporary directory and has the play scene
 * load from that copy. Each test then deletes the copied asset folders and asks for the assets,
 * which can now come only from what was loaded before.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "PlaySceneFixture.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "game/combat/BossAi.h"
#include "game/core/SoundDefine.h"
#include "game/core/SoundSystem.h"
#include "game/squad/CharacterState.h"
#include "game/squad/OnTriggerCom.h"
#include "game/track/EnemyTool.h"
#include "support/TempDir.h"

namespace game::test {
namespace lobby_preload_test {

// The play scene read from a copy of the content, so that the files can go once the lobby
// stands: whatever still loads then was read while the lobby was built.
class LobbyPreloadTest : public PlaySceneTest {
protected:
    // googletest constructs the fixture before it calls SetUp, so the copy is complete by then.
    LobbyPreloadTest() {
        std::filesystem::copy(engine::SourceTree() / "content", copy_.path(),
                              std::filesystem::copy_options::recursive);
    }
    // The content root is shared static state. It is pointed back at the source tree so that later
    // tests do not look in this fixture's folder.
    void TearDown() override {
        PlaySceneTest::TearDown();
        engine::Resources::SetContentRoot(engine::SourceTree() / "content");
    }
    // A base constructor would not reach this override, so the base class has to ask for the
    // folder after construction.
    std::filesystem::path ContentDir() const override { return copy_.path(); }

    void RemoveContentFiles() const {
        for (const char* folder : {"resources", "ui", "levels"}) {
            std::filesystem::remove_all(copy_.path() / folder);
        }
    }

private:
    const test_support::TempDir copy_;
};

TEST_F(LobbyPreloadTest, WhatARunSpawnsOnFirstUseIsReadWhileTheLobbyIsBuilt) {
    // SetUp has run by now; deleting the files any earlier would leave nothing to build the lobby
    // from.
    RemoveContentFiles();
    const char* const templates[] = {"DashTitan",
                                     "ThrowBall",
                                     "RedBullet",
                                     "Eff/WinEff",
                                     "Eff/VerticalEmbers",
                                     "Eff/VerticalEmbers2",
                                     "Weapon/weapon01",
                                     "Weapon/weapon02",
                                     "Weapon/weapon03",
                                     "Weapon/weapon04",
                                     "Weapon/weapon05",
                                     "Weapon/weapon06",
                                     "UIPanel/WinPanel",
                                     "UIPanel/FailPanel",
                                     "UIPanel/InfinityFailPanel",
                                     "LevelRoad/LevelRoadInfinity"};
    for (const char* path : templates) {
        EXPECT_NE(engine::Resources::Load<engine::Prefab>(path), nullptr) << path;
    }
}

TEST_F(LobbyPreloadTest, EverySoundTheRunsPartsPlayIsLoadedWithTheLobby) {
    RemoveContentFiles();
    struct Case {
        const char* who;
        int id;
    };
    // The ids come from the constants of the parts themselves, so a changed id is followed here.
    const Case cases[] = {{"boss's throw", BossAi::kAttackSound},
                          {"unit hit", CharacterState::kHitSound},
                          {"enemy figure hit", EnemyTool::kHitSound},
                          {"obstacle hit", OnTriggerCom::kHitSound},
                          {"gold", SoundDefine::Coin},
                          {"win", SoundDefine::Win},
                          {"shield", SoundDefine::ShieldRf},
                          {"titan", SoundDefine::DashTitan}};
    Framework::SoundSystem& sounds = Framework::SoundSystem::Instance();
    for (const Case& c : cases) {
        // The files are gone, so a non-null result means that the sound was already loaded.
        EXPECT_NE(sounds.Play(c.id), nullptr) << c.who << " (sound " << c.id << ")";
    }
}

}  // namespace lobby_preload_test
}  // namespace game::test
