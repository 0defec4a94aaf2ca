/*
 * Checks which bullets a unit launches from a muzzle, by comparing the recorded launch calls as
 * text. The shared skill manager decides how many bullets fly, whether they trace and what extras
 * they carry, while GameData and the game manager set the damage. Since all of these are global,
 * SetUp puts the skills and multipliers into a neutral state, and each test changes only what it
 * needs before calling OnCharacterFire. Units outside the squad get a single bullet without
 * skills.
 */
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UnitScene.h"

namespace game::test {
namespace character_volley_test {

using testing::ElementsAreArray;
using testing::IsEmpty;

class CharacterVolleyTest : public UnitScene {
protected:
    void SetUp() override {
        UnitScene::SetUp();
        Frames(1);  // the skill manager has built its skills
        skills = &SkillManager::Instance();
        // A neutral base: one straight bullet with no extras and no doubling. Tests that expect a
        // damage of 2 rely on it.
        skills->multiShootSkill.count = 0;
        skills->ricochetSkill.hitTimes = 0;
        skills->knockbackSkill.knockbackNum = 0;
        skills->bossTimeTrace = false;
        gm->powerX2 = 1;
        gm->skinDmg = 1;
        InitCalls().clear();
    }

    // The default muzzle of a unit made by MakeUnit at the origin.
    static engine::Transform& Muzzle(CharacterState& unit) {
        return *unit.transform().Find("Model/Hand/ShootPoint");
    }

    // Builds the text of an untraced launch from the default muzzle; only height, damage and the
    // parameter block vary. The g format prints 0.5 without trailing zeros, and since entries are
    // compared whole, the spelling must match exactly.
    static std::string Plain(float y, int damage, const std::string& params) {
        return fmt::format("Bullet at (0,{:g},0.3): InitDir(10,(0,0,1),16,{},Enemy,{})", y, damage,
                           params);
    }

    SkillManager* skills = nullptr;
};

TEST_F(CharacterVolleyTest, MultiShotFiresAtMostThreeBulletsAtTheListedHeights) {
    struct Case {
        int count;
        std::vector<float> heights;
    };
    // One bullet comes from the muzzle and each count adds another, first above and then below. A
    // count of 4 would make five bullets but is cut to three. Their order in the record matters
    // too.
    const Case cases[] = {
        {0, {0.5f}},
        {1, {0.5f, 0.8f}},
        {2, {0.5f, 0.8f, 0.2f}},
        {4, {0.5f, 0.8f, 0.2f}},
    };
    CharacterState& follower = MakeUnit("Follower", Kind::Follower);
    for (const Case& c : cases) {
        InitCalls().clear();
        skills->multiShootSkill.count = c.count;
        follower.OnCharacterFire(&Muzzle(follower));
        std::vector<std::string> expected;
        // The second parameter is the number of bullets really fired, so it is 3 for a count of 4.
        const std::string params =
            fmt::format("{{1,{},false,0,0,0,0,0,false,0}}", c.heights.size());
        for (const float y : c.heights) {
            expected.push_back(Plain(y, 2, params));
        }
        EXPECT_THAT(InitCalls(), ElementsAreArray(expected)) << "count " << c.count;
    }
}

TEST_F(CharacterVolleyTest, ShotCarriesTheRicochetAndKnockbackSkills) {
    skills->ricochetSkill.hitTimes = 2;
    skills->knockbackSkill.knockbackNum = 3;
    leader->OnCharacterFire(&Muzzle(*leader));
    // The ricochet count is the seventh parameter and the knockback value the eighth. They differ
    // here so that a swap would show.
    EXPECT_THAT(InitCalls(), ElementsAreArray({Plain(0.5f, 2, "{1,1,false,0,0,0,2,3,false,0}")}));
}

TEST_F(CharacterVolleyTest, BulletDamageFollowsWeaponPowerSkinAndDoubling) {
    struct Case {
        int wpDmg;
        int powerLv;
        int skinDmg;
        int powerX2;
        int damage;
    };
    // The rows fit (1 + 2 * PowerLv + skinDmg) * powerX2 + WpDmg. The first is (1 + 6 + 1) * 2 + 5
    // = 21 and the last (1 + 0 + 1) * 2 + 3 = 7, so doubling leaves the weapon's own damage out.
    const Case cases[] = {{5, 3, 1, 2, 21}, {0, 0, 1, 1, 2}, {2, 4, 3, 1, 14}, {3, 0, 1, 2, 7}};
    for (const Case& c : cases) {
        InitCalls().clear();
        GameData::WpDmg = c.wpDmg;
        GameData::PowerLv = c.powerLv;
        gm->skinDmg = c.skinDmg;
        gm->powerX2 = c.powerX2;
        leader->OnCharacterFire(&Muzzle(*leader));
        EXPECT_THAT(InitCalls(),
                    ElementsAreArray({Plain(0.5f, c.damage, "{1,1,false,0,0,0,0,0,false,0}")}));
    }
}

TEST_F(CharacterVolleyTest, HomingSkillOrBossTimeTracingMakesTracedBullets) {
    struct Case {
        int homingLv;
        bool bossTimeTrace;
        bool traced;
    };
    // Either source is enough: a homing level above 0, or the boss time flag with the skill at
    // level 0.
    const Case cases[] = {{0, false, false}, {1, false, true}, {0, true, true}, {2, true, true}};
    for (const Case& c : cases) {
        InitCalls().clear();
        SkillData homing(TraceShootSkill::tableId, "Trace", "", 0.f);
        homing.lv = c.homingLv;
        homing.maxLv = 3;
        skills->traceShootSkill.SetSkillData(homing);
        skills->bossTimeTrace = c.bossTimeTrace;
        leader->OnCharacterFire(&Muzzle(*leader));
        ASSERT_EQ(InitCalls().size(), 1u);
        // A traced bullet starts through Init instead of InitDir and ends with its target, "none"
        // here. Damage and parameters are the same as for a straight one.
        const std::string expected = c.traced
                                         ? "TraceBullet at (0,0.5,0.3): Init(10,(0,0,1),16,2,Enemy,"
                                           "{1,1,false,0,0,0,0,0,false,0},none)"
                                         : Plain(0.5f, 2, "{1,1,false,0,0,0,0,0,false,0}");
        EXPECT_EQ(InitCalls()[0], expected) << c.homingLv << " " << c.bossTimeTrace;
    }
}

TEST_F(CharacterVolleyTest, SquadFiresStraightAheadWhateverWayTheMuzzleFaces) {
    // Turning the leader moves the muzzle as well as its facing, so only the direction is compared
    // and not the start position.
    leader->transform().SetEulerAngles({0.f, 90.f, 0.f});
    engine::Transform& muzzle = Muzzle(*leader);
    leader->OnCharacterFire(&muzzle);
    ASSERT_EQ(InitCalls().size(), 1u);
    EXPECT_THAT(InitCalls()[0], testing::HasSubstr("InitDir(10,(0,0,1),16,"));
}

TEST_F(CharacterVolleyTest, OtherUnitsFireOneBulletWithoutSkills) {
    skills->multiShootSkill.count = 2;
    skills->ricochetSkill.hitTimes = 1;
    CharacterState& enemy = MakeUnit("Shooter", Kind::Enemy);
    enemy.OnCharacterFire(&Muzzle(enemy));
    // The first two parameters are 0 instead of 1 and the bullet count, and neither the multishot
    // nor the ricochet set above shows up.
    EXPECT_THAT(InitCalls(), ElementsAreArray({Plain(0.5f, 2, "{0,0,false,0,0,0,0,0,false,0}")}));
}

TEST_F(CharacterVolleyTest, MissingMuzzleFiresNothing) {
    skills->multiShootSkill.count = 2;
    // A null muzzle is an accepted input and drops the whole volley, including the extra bullets
    // of the skill.
    leader->OnCharacterFire(nullptr);
    EXPECT_THAT(InitCalls(), IsEmpty());
}

}  // namespace character_volley_test
}  // namespace game::test
