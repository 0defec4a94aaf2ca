/*
 * Checks how the skin manager picks the attack animation, bullet and damage from the chosen skin,
 * the weapon and the player level. The tests drive it in a running play scene through the messages
 * it listens to: WeaponChange, SkinSelect and LevelUp. They then read its fields, the totals in
 * GameData and the attack speed on the game manager. Much of this state is static or outlives a
 * scene, so set-up clears some of it and a test that changes other values puts them back.
 */
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/data/GameData.h"
#include "game/flow/GameTable.h"
#include "game/shop/SkinManager.h"
#include "game/squad/CharacterState.h"
#include "game/squad/PlayerController.h"
#include "tests/game/flow/PlaySceneFixture.h"

namespace game::test {
namespace skin_manager_test {

class SkinManagerTest : public PlaySceneTest {
protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        // A fatal failure in the base set-up only returns from that function, so without this
        // check the code below would go on with a scene that failed to load.
        if (HasFatalFailure()) {
            return;
        }
        skins = &SkinManager::Instance();
        Frames(1);
        // These are static and would otherwise carry over from an earlier test. They are cleared
        // after the first frame, so nothing done in that frame can alter them.
        GameData::WpDmg = 0;
        GameData::PlayerLevel = 0;
    }

    static void PickUp(int weapon) {
        Messenger::Broadcast(GameDefine::Listener::WeaponChange, weapon);
    }
    static void Select(int type, int index, bool own = true) {
        Messenger::Broadcast(GameDefine::Listener::SkinSelect, type, index, own);
    }
    // The message carries no level, so the new value must be stored before it is sent.
    static void ReachPlayerLevel(int level) {
        GameData::PlayerLevel = level;
        Messenger::Broadcast(GameDefine::Listener::LevelUp);
    }
    // ASSERT works only in functions that return void, so a missing row is reported with EXPECT.
    // Pass only ids that the table holds.
    static const ExcelData::Skin& SkinRow(int id) {
        const ExcelData::Skin* row = GameTable::tables().skin_tableObj.GetSkin(id);
        EXPECT_NE(row, nullptr) << id;
        return *row;
    }
    // Turns an attack name from the skin table into the manager's trigger hash. A name other than
    // "shoot" or "arrow" counts as the throw.
    int AnimOf(std::string_view name) const {
        if (name == "shoot") {
            return skins->shootAnim;
        }
        return name == "arrow" ? skins->arrowAnim : skins->throwAnim;
    }

    SkinManager* skins = nullptr;
};

TEST_F(SkinManagerTest, StartsWithSkinOneNoWeaponAndTheThrow) {
    EXPECT_EQ(skins->curSkinId, 1);
    EXPECT_EQ(skins->curWpId, -1);
    EXPECT_EQ(skins->curBulletName, "bullet000");
    EXPECT_EQ(skins->curSoldierAtkAnimInt, skins->throwAnim);
    EXPECT_FALSE(skins->IsShoot(true));
}

TEST_F(SkinManagerTest, AttackTriggersHaveStableDistinctHashesThatNameThemselves) {
    EXPECT_NE(skins->arrowAnim, skins->shootAnim);
    EXPECT_NE(skins->shootAnim, skins->throwAnim);
    EXPECT_NE(skins->arrowAnim, skins->throwAnim);
    for (const char* name : {"Arrow", "Shoot", "Throw"}) {
        // The hash must lead back to its name; "Run" below is not an attack trigger, so it gives
        // an empty name.
        EXPECT_EQ(SkinManager::TriggerName(SkinManager::AnimHash(name)), name);
    }
    EXPECT_TRUE(SkinManager::TriggerName(SkinManager::AnimHash("Run")).empty());
}

TEST_F(SkinManagerTest, EachWeaponSetsItsAttackDamageAndAttackSpeed) {
    const struct {
        int id;
        bool shoots;
        int wpDmg;
        float atkSpeed;
    } cases[] = {{1, true, 1, 0.f},  {2, false, 2, 0.f}, {3, true, 2, 0.45f},
                 {4, false, 3, 0.f}, {5, true, 5, 0.f},  {6, true, 5, 0.45f}};
    // The weapons are picked up one after another on the same manager, so each row also proves
    // that nothing is left of the last one: weapon 4 must bring the speed bonus of weapon 3 back
    // to 0.
    for (const auto& c : cases) {
        PickUp(c.id);
        EXPECT_EQ(skins->curWpId, c.id);
        EXPECT_EQ(skins->IsShoot(false), c.shoots) << c.id;
        EXPECT_EQ(skins->curSoldierAtkAnimInt, c.shoots ? skins->shootAnim : skins->throwAnim);
        EXPECT_EQ(GameData::WpDmg, c.wpDmg) << c.id;
        EXPECT_FLOAT_EQ(manager->playerShootAtkSpeed, c.atkSpeed) << c.id;
    }
}

TEST_F(SkinManagerTest, AnUnknownWeaponThrowsKeepsTheDamageAndDropsTheSpeedBonus) {
    // Weapon 3 sets damage 2 and a bonus of 0.45 first, so that the kept damage and the dropped
    // bonus can both be seen after the unknown id 9.
    PickUp(3);
    PickUp(9);
    EXPECT_EQ(skins->curWpId, 9);
    EXPECT_EQ(skins->curSoldierAtkAnimInt, skins->throwAnim);
    EXPECT_EQ(GameData::WpDmg, 2);
    EXPECT_EQ(manager->playerShootAtkSpeed, 0.f);
}

TEST_F(SkinManagerTest, TotalDamageIsWeaponPlusDoubledSkinAndPower) {
    // The rows fit weapon damage + powerX2 * (skinDmg + 2 * PowerLv + 1). Weapon 5 deals 5, so the
    // first row is 5 + 2 * (1 + 6 + 1) = 21; the third is 3 + 1 * (4 + 4 + 1) = 12.
    const struct {
        int weapon;
        int powerLv;
        int skinDmg;
        int powerX2;
        int total;
    } cases[] = {{5, 3, 1, 2, 21}, {1, 0, 1, 1, 3}, {4, 2, 4, 1, 12}};
    for (const auto& c : cases) {
        GameData::PowerLv = c.powerLv;
        manager->skinDmg = c.skinDmg;
        manager->powerX2 = c.powerX2;
        // Picked up last, because the total is read right after this message and the other factors
        // must already be in place.
        PickUp(c.weapon);
        EXPECT_EQ(GameData::TotalDmg, c.total) << c.weapon;
    }
    // PowerLv is static, so the last row's value would leak into later tests.
    GameData::PowerLv = 0;
    manager->skinDmg = 1;
    manager->powerX2 = 1;
}

TEST_F(SkinManagerTest, OwnedSkinsMapToTableIdsAttacksAndFirstBullets) {
    // Ids run on through the types, which hold 2, 3 and 3 skins: (2, 0) is 2 + 3 + 0 + 1 = 6. The
    // list opens with (0, 1) because skin 1 is already worn at the start and choosing it first
    // would prove nothing.
    const struct {
        int type;
        int index;
        int id;
        bool shoots;
    } cases[] = {{0, 1, 2, false}, {0, 0, 1, false}, {1, 0, 3, true}, {1, 1, 4, false},
                 {1, 2, 5, false}, {2, 0, 6, false}, {2, 1, 7, true}, {2, 2, 8, true}};
    for (const auto& c : cases) {
        Select(c.type, c.index);
        EXPECT_EQ(skins->curSkinId, c.id) << c.type << "," << c.index;
        EXPECT_EQ(skins->IsShoot(true), c.shoots) << c.id;
        EXPECT_EQ(skins->curBulletName, SkinRow(c.id).WpBulletAt(0)) << c.id;
    }
}

TEST_F(SkinManagerTest, SelectionsNotOwnedOrOutsideTheShopChangeNothing) {
    // Starts from skin 3, which shoots, so a fall back to skin 1 and its throw would show.
    Select(1, 0);
    // In turn: a skin not owned, a type past the last, an index past the two skins of type 0, and
    // a negative index.
    const std::tuple<int, int, bool> ignored[] = {
        {2, 1, false}, {3, 0, true}, {0, 2, true}, {1, -1, true}};
    for (const auto& [type, index, own] : ignored) {
        Select(type, index, own);
        EXPECT_EQ(skins->curSkinId, 3) << type << "," << index;
        EXPECT_EQ(skins->curSoldierAtkAnimInt, skins->shootAnim);
    }
}

TEST_F(SkinManagerTest, PlayerLevelStagesFollowTheSkinRowOnlyWithoutAWeapon) {
    Select(1, 0);  // skin 3
    const ExcelData::Skin& row = SkinRow(3);
    // Level 2 is still the first stage, level 3 reaches the second and level 6 the third, each
    // with its own bullet and attack in the row.
    ReachPlayerLevel(2);
    EXPECT_EQ(skins->curBulletName, row.WpBulletAt(0));
    ReachPlayerLevel(3);
    EXPECT_EQ(skins->curBulletName, row.WpBulletAt(1));
    EXPECT_EQ(skins->curSoldierAtkAnimInt, AnimOf(row.AnimAt(1)));
    ReachPlayerLevel(6);
    EXPECT_EQ(skins->curBulletName, row.WpBulletAt(2));
    EXPECT_EQ(skins->curSoldierAtkAnimInt, AnimOf(row.AnimAt(2)));

    Select(1, 0);
    PickUp(2);
    // The same level gave the second bullet above. With a weapon in hand it must leave the first
    // bullet and weapon 2's throw as they are.
    ReachPlayerLevel(3);
    EXPECT_EQ(skins->curBulletName, row.WpBulletAt(0));
    EXPECT_EQ(skins->curSoldierAtkAnimInt, skins->throwAnim);
}

TEST_F(SkinManagerTest, TheSquadLeaderTakesTheAttackOfEachPickUp) {
    const PlayerController* const squad = PlayerController::Instance();
    ASSERT_NE(squad, nullptr);
    ASSERT_TRUE(squad->characterState);
    const engine::Animator* const animator = squad->characterState->anim.Get();
    ASSERT_NE(animator, nullptr);
    // The attacks alternate, so each pick-up has to change the animator's state and cannot pass on
    // the one before it.
    const std::pair<int, const char*> cases[] = {{1, "Shoot"}, {4, "Throw"}, {6, "Shoot"}};
    for (const auto& [weapon, state] : cases) {
        PickUp(weapon);
        // The trigger needs some frames to carry the animator into the new state.
        Frames(12);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName(state))
            << weapon << ": " << animator->GetCurrentAnimatorStateInfo().name;
    }
}

TEST_F(SkinManagerTest, ASceneReloadReturnsToTheStartingLook) {
    Select(2, 2);
    PickUp(5);
    manager->NextLevel("Lobby");
    Frames(8);
    // The same object lives on through the reload, so its fields must be reset rather than built
    // anew, and its subscriptions must still work afterwards.
    EXPECT_EQ(&SkinManager::Instance(), skins);
    EXPECT_EQ(skins->curSkinId, 1);
    EXPECT_EQ(skins->curWpId, -1);
    EXPECT_EQ(skins->curBulletName, "bullet000");
    EXPECT_EQ(skins->curSoldierAtkAnimInt, skins->throwAnim);
    PickUp(1);
    EXPECT_EQ(skins->curWpId, 1);  // still listening
}

}  // namespace skin_manager_test
}  // namespace game::test
