/*
 * Drives the manager's magnet flag and the game state by hand, steps a few frames, and reads back
 * what the squad did. Coins placed at chosen points show which ones take the squad as their
 * target, while the effect object and the size label are checked after each change.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"
#include "game/track/Coin.h"
#include "tests/game/squad/SquadFixture.h"

namespace game::test {
namespace squad_magnet_test {

class SquadMagnet : public SquadTest {
protected:
    Coin& PlaceCoin(const glm::vec3& at) {
        const auto* coin = engine::Resources::Load<engine::Prefab>("Track/Coin");
        EXPECT_NE(coin, nullptr);
        engine::GameObject& copy = engine::Instantiate(*coin);
        copy.transform().SetPosition(at);
        return *copy.GetComponent<Coin>();
    }
};

TEST_F(SquadMagnet, CoinsInsideTheBoxFlyToTheSquadWhileTheMagnetIsOn) {
    // The box is 12 × 4 × 14 around the squad: 6 to each side, 7 ahead.
    Coin& near = PlaceCoin({4.f, 0.f, 5.f});
    // Nine ahead is past the reach of 7, and the next coin's 7 to the side is past the half width
    // of 6, so each coin fails on one axis only.
    Coin& far = PlaceCoin({0.f, 0.f, 9.f});
    Coin& aside = PlaceCoin({7.f, 0.f, 0.f});
    // A baseline with the magnet off: the near coin has no target yet, so a later one can only
    // come from the flag.
    Frames(2);
    EXPECT_FALSE(near.player);

    manager->magnetBuff = true;
    Frames(2);
    EXPECT_EQ(near.player.Get(), &squad->gameObject());
    EXPECT_FALSE(far.player);
    EXPECT_FALSE(aside.player);
}

TEST_F(SquadMagnet, EffectShowsExactlyWhileTheMagnetIsOn) {
    ASSERT_TRUE(squad->magnetEff);
    EXPECT_FALSE(squad->magnetEff->activeSelf());
    manager->magnetBuff = true;
    Frames(1);
    EXPECT_TRUE(squad->magnetEff->activeSelf());
    manager->magnetBuff = false;
    Frames(1);
    EXPECT_FALSE(squad->magnetEff->activeSelf());
}

TEST_F(SquadMagnet, LabelShowsTheUpgradeBeforeTheRunAndTheSizeDuringIt) {
    // Level 4 reads as 5, one above the level. Once the run starts the label turns to the squad's
    // size: 1, then 1 + 6 = 7.
    GameData::SoldierLv = 4;
    Frames(1);
    EXPECT_EQ(squad->soldierNum->text(), "5");
    SetState(GameState::gameRunning);
    Frames(1);
    EXPECT_EQ(squad->soldierNum->text(), "1");
    squad->UpdateSoldiersCountNew("+", 6, false, false);
    Frames(1);
    EXPECT_EQ(squad->soldierNum->text(), "7");
}

}  // namespace squad_magnet_test
}  // namespace game::test
