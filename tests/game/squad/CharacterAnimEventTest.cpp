/*
 * Exercises the component on a unit's Model that swaps the weapon shown in the hand, moves the
 * muzzle its shots leave from and sets the speed of the attack animation. Tests drive it through
 * direct calls or Messenger broadcasts, then read the outcome from the active flags in the hand,
 * the current muzzle and the text entries in InitCalls. The picked weapon id and the game data are
 * global, so they act on the component without being passed to it.
 */
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UnitScene.h"

namespace game::test {
namespace character_anim_event_test {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class CharacterAnimEventTest : public UnitScene {
protected:
    void SetUp() override {
        UnitScene::SetUp();
        unit = &MakeUnit("Follower", Kind::Follower, nullptr, true);
        Frames(1);
        events = unit->transform().Find("Model")->gameObject().GetComponent<CharacterAnimEvent>();
        hand = unit->transform().Find("Model/Hand");
        // The own gun is assigned by hand here. The other weapon models and muzzles are not, so
        // the first test shows that the component found them itself.
        events->originWp = &hand->Find("Gun")->gameObject();
        // Cleared last, so bullets recorded while the scene was being built do not count in a
        // test.
        InitCalls().clear();
    }
    void TearDown() override {
        // The singleton outlives the fixture. A weapon id left in it would carry over into the
        // next test's hand.
        SkinManager::Instance().curWpId = SkinManager::kNoWeapon;
        UnitScene::TearDown();
    }

    // The weapon models shown in the hand, by name ("Gun" is the model's own).
    std::string ShownWeapons() const {
        // Joins the names in child order with spaces, so two models left on by mistake would give
        // "Gun weapon01_1" and fail the comparison. An empty string means a bare hand. It reads
        // each child's own active flag, which still works while the whole Model is hidden.
        std::string shown;
        for (const engine::Transform* child : hand->children()) {
            const std::string& name = child->gameObject().name();
            // The default muzzle is a direct child of the hand but no weapon. The other muzzles
            // sit below their weapon models, so this loop does not meet them.
            if (name != "ShootPoint" && child->gameObject().activeSelf()) {
                shown += shown.empty() ? name : " " + name;
            }
        }
        return shown;
    }

    CharacterState* unit = nullptr;
    CharacterAnimEvent* events = nullptr;
    engine::Transform* hand = nullptr;
};

TEST_F(CharacterAnimEventTest, FindsTheHandsPartsByNameAndStartsWithTheOwnGun) {
    EXPECT_EQ(ShownWeapons(), "Gun");
    EXPECT_EQ(events->weapon05->name(), "weapon05_1");
    EXPECT_EQ(events->firePoint06->gameObject().name(), "ShootPoint_4");
    EXPECT_EQ(events->characterState.Get(), unit);
    EXPECT_EQ(events->curFirePos.Get(), hand->Find("ShootPoint"));
}

// Ids 1, 3, 5 and 6 each have a model with its own muzzle. Ids 2 and 4 have no model: the hand
// goes empty and the muzzle returns to the default one.
TEST_F(CharacterAnimEventTest, WeaponChangeShowsTheWeaponModelAndMovesTheMuzzle) {
    struct Case {
        int id;
        const char* shown;
        const char* muzzle;
    };
    const Case cases[] = {
        {1, "weapon01_1", "weapon01_1/ShootPoint_1"},
        {3, "weapon03_1", "weapon03_1/ShootPoint_2"},
        {5, "weapon05_1", "weapon05_1/ShootPoint_3"},
        {6, "weapon06_1", "weapon06_1/ShootPoint_4"},
        {2, "", "ShootPoint"},
        {4, "", "ShootPoint"},
    };
    for (const Case& c : cases) {
        events->ChangeWeapon(1);  // start from another weapon
        Messenger::Broadcast(GameDefine::Listener::WeaponChange, c.id);
        EXPECT_EQ(ShownWeapons(), c.shown) << c.id;
        EXPECT_EQ(events->curFirePos.Get(), hand->Find(c.muzzle)) << c.id;
    }
}

// Id 9 differs from ids 2 and 4, which also empty the hand but reset the muzzle: here the muzzle
// of weapon 3 stays current.
TEST_F(CharacterAnimEventTest, UnknownWeaponHidesTheHandButKeepsTheMuzzle) {
    events->ChangeWeapon(3);
    events->ChangeWeapon(9);
    EXPECT_EQ(ShownWeapons(), "");
    EXPECT_EQ(events->curFirePos.Get(), hand->Find("weapon03_1/ShootPoint_2"));
}

TEST_F(CharacterAnimEventTest, ThrownWeaponFiresFromTheDefaultMuzzle) {
    // Starts from weapon 5, whose muzzle is further forward (z 0.7 against 0.3), so the first shot
    // proves that weapon 4 moved the muzzle back.
    events->ChangeWeapon(5);
    Messenger::Broadcast(GameDefine::Listener::WeaponChange, 4);
    events->OnAnimationEvent("OnAttack");
    ASSERT_EQ(InitCalls().size(), 1u);
    EXPECT_THAT(InitCalls()[0], HasSubstr("Bullet at (0,0.5,0.3): "));

    events->ChangeWeapon(5);
    events->OnAttack();
    ASSERT_EQ(InitCalls().size(), 2u);
    EXPECT_THAT(InitCalls()[1], HasSubstr("Bullet at (0,0.5,0.7): "));
}

// A change made while the Model is inactive is dropped, not queued. On activation the component
// reads SkinManager's id instead, which is why curWpId is set as well as calling ChangeWeapon.
TEST_F(CharacterAnimEventTest, HiddenModelIgnoresChangesAndTakesTheWeaponWhenShownAgain) {
    engine::GameObject& model = events->gameObject();
    model.SetActive(false);
    SkinManager::Instance().curWpId = 6;
    events->ChangeWeapon(6);
    EXPECT_EQ(ShownWeapons(), "Gun");
    model.SetActive(true);
    EXPECT_EQ(ShownWeapons(), "weapon06_1");
}

TEST_F(CharacterAnimEventTest, GameResetPutsTheOwnGunBack) {
    events->ChangeWeapon(3);
    Messenger::Broadcast(GameDefine::Listener::GameReset);
    EXPECT_EQ(ShownWeapons(), "Gun");
}

TEST_F(CharacterAnimEventTest, LevelStagesReapplyThePickedWeapon) {
    struct Case {
        int level;
        int weapon;
        const char* shown;
    };
    // With weapon 1 in hand first, "weapon01_1" means that LevelUp changed nothing. Levels 3 and 6
    // apply the picked weapon and level 4 does not. At level 3 with no weapon picked, the hand
    // also stays as it was.
    const Case cases[] = {{3, 5, "weapon05_1"},
                          {6, 3, "weapon03_1"},
                          {4, 5, "weapon01_1"},
                          {3, SkinManager::kNoWeapon, "weapon01_1"}};
    for (const Case& c : cases) {
        events->ChangeWeapon(1);
        SkinManager::Instance().curWpId = c.weapon;
        GameData::PlayerLevel = c.level;
        events->LevelUp();
        EXPECT_EQ(ShownWeapons(), c.shown) << c.level << " " << c.weapon;
    }
}

TEST_F(CharacterAnimEventTest, AttackAnimationFiresAtTheSquadsFireRate) {
    // Each speed level adds 0.2 to the base speed: 1.4 + 3 * 0.2 = 2.
    GameData::SpeedLv = 3;
    gm->playerAtkSpeed = 1.4f;
    gm->playerShootAtkSpeed = 0.f;
    Messenger::Broadcast(GameDefine::Listener::ShootSpeed);
    EXPECT_FLOAT_EQ(unit->anim->GetFloat("AtkSpeed"), 2.f);

    unit->anim->SetTrigger("Throw");
    Seconds(1.5);  // a 0.6 s clip at speed 2: one shot every 0.3 s, at 5/6 of the clip
    // Shots fall at 0.25, 0.55, 0.85, 1.15 and 1.45 s. The sixth would come at 1.75 s, after the
    // window has closed.
    EXPECT_EQ(InitCalls().size(), 5u);

    InitCalls().clear();
    unit->anim->SetTrigger("Null");
    // Long enough for three more shots if the attack clip were still running.
    Seconds(1.0);
    EXPECT_THAT(InitCalls(), IsEmpty());
}

TEST_F(CharacterAnimEventTest, ShownAgainTheModelGetsTheFireRateBack) {
    GameData::SpeedLv = 2;
    Messenger::Broadcast(GameDefine::Listener::ShootSpeed);
    events->gameObject().SetActive(false);  // the animator forgets its parameters
    events->gameObject().SetActive(true);
    // No second broadcast is sent, so the component has to set the speed again when it is enabled:
    // two levels add 2 * 0.2 = 0.4.
    EXPECT_FLOAT_EQ(unit->anim->GetFloat("AtkSpeed"), gm->playerAtkSpeed + 0.4f);
}

}  // namespace character_anim_event_test
}  // namespace game::test
