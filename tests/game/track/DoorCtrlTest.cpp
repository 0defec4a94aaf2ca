/*
 * Drives generated gates through their two forms, a door panel that acts on the squad and an
 * obstacle with hit points that hides a weapon model. Tests place gates with Gate(), give them a
 * state through one of the init calls or ChangeToObs, and then call the trigger and hit methods
 * directly instead of waiting for physics. Results are read from the gate, the squad, the children
 * of RoadManager and the messages sent through Messenger. The fixture fixes the level and power
 * values first, because the hit points of generated obstacles are drawn from them.
 */
#include "game/track/DoorCtrl.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "game/combat/SkillManager.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/data/GameData.h"
#include "game/track/DoorPanel.h"
#include "game/track/TrackPieceFixture.h"

namespace game::test {
namespace door_ctrl_test {

// Writes down the skill ids broadcast for a level-up.
class SkillLevelUps final : public engine::Component {
public:
    // Subscribes here and unsubscribes in OnDestroy with the same object and method, so that no
    // broadcast reaches a destroyed listener.
    void Awake() override {
        Messenger::AddListener<int>(GameDefine::Listener::PlayerSkillLevelUp, this,
                                    &SkillLevelUps::Heard);
    }
    void OnDestroy() override {
        Messenger::RemoveListener<int>(GameDefine::Listener::PlayerSkillLevelUp, this,
                                       &SkillLevelUps::Heard);
    }
    // Kept in order of arrival, so a test can check both how many broadcasts came and what they
    // carried.
    std::vector<int> ids;

private:
    void Heard(int id) { ids.push_back(id); }
};

class DoorCtrlTest : public TrackPieceTest {
protected:
    void SetUp() override {
        TrackPieceTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the lines below would run on a half-built scene.
        if (HasFatalFailure()) {
            return;
        }
        skills = &SkillManager::Instance();
        Frames(1);
        // Written after the frame, so that nothing starting up during it can replace these values.
        // Together they give the factor 4 + 2 = 6 used in the hit point ranges.
        GameData::Level = 4;
        GameData::PowerLv = 2;
    }

    // Each call places another gate at the same spot, so a test may hold several at once. The
    // placed object must carry a DoorCtrl, since the pointer is dereferenced without a check.
    DoorCtrl& Gate() {
        engine::GameObject& object = Place("Track/DoorCtrl", glm::vec3(-1.6f, 0.f, 30.f));
        return *object.GetComponent<DoorCtrl>();
    }

    // Generated gates, one per seed, until `wanted` of them became obstacles.
    std::vector<DoorCtrl*> Obstacles(int wanted, std::pair<bool, bool> partner = {false, false},
                                     int randomWp = -1) {
        std::vector<DoorCtrl*> found;
        // The bound of 999 seeds ends the search even if Init hardly ever yields an obstacle.
        for (std::uint64_t seed = 1; seed < 1000 && static_cast<int>(found.size()) < wanted;
             ++seed) {
            DoorCtrl& gate = Gate();
            // Seeding comes after the gate is placed, so any random draw made while placing it
            // can't shift the numbers that Init sees.
            engine::Random::InitState(seed);
            // The second half of the returned pair tells whether the gate became an obstacle.
            if (gate.Init("+", 3, 3, partner, 2, randomWp, nullptr).second) {
                found.push_back(&gate);
            } else {
                // Rejected gates are destroyed at once, so they don't pile up in the scene and
                // answer later broadcasts.
                runtime.DestroyImmediate(&gate.gameObject());
            }
        }
        // A shortage is reported without stopping, because the fatal assertions can't be used in a
        // function that returns a value.
        EXPECT_EQ(static_cast<int>(found.size()), wanted);
        return found;
    }

    // Returns the number of the visible weapon model counted from 1, or 0 when none is shown. An
    // active model at index 4 gives 5, the same numbering as curObsRandom. A second active model
    // fails the test, and the later index is returned.
    static int ShownWeapon(const DoorCtrl& gate) {
        int shown = 0;
        for (std::size_t k = 0; k < gate.randomTypeObj.size(); ++k) {
            if (gate.randomTypeObj[k]->activeSelf()) {
                EXPECT_EQ(shown, 0) << "two weapon models shown";
                shown = static_cast<int>(k) + 1;
            }
        }
        return shown;
    }

    static bool ColliderOn(const DoorCtrl& gate) {
        return gate.gameObject().GetComponent<engine::BoxCollider>()->enabled();
    }

    // Searches only the direct children of the road and returns the first active match, or null.
    // Hidden objects don't count, so something already put away is treated as absent.
    engine::GameObject* OnRoad(std::string_view name) const {
        for (engine::Transform* child : RoadManager::Instance().transform().children()) {
            if (child->gameObject().name() == name && child->gameObject().activeSelf()) {
                return &child->gameObject();
            }
        }
        return nullptr;
    }

    // Points to the shared manager and isn't owned. It stays null if the base SetUp fails.
    SkillManager* skills = nullptr;
};

TEST_F(DoorCtrlTest, ObstacleHitPointsFollowSectionLevelAndSquadFloor) {
    struct Case {
        const char* name;
        int squadSize;
        int skill2Levels;
        bool partnerObstacle;
        int minHp;
        int maxHp;
    };
    // With no skill 2 levels, a squad of three gets the drawn value itself, 7 to 18. Beside an
    // obstacle partner a third of 7.2..18 is 2.4..6, and the lowest whole number accepted is 3.
    // Squads of two or one get exactly 1, even with three skill levels.
    const Case cases[] = {
        // 0.4..1 x section 3 x (level 4 + power 2) = 7.2..18, under the floor 10 x (1 + 1).
        {"floor of squad and multi-shot", 10, 1, false, 20, 20},
        {"drawn value above a small floor", 3, 0, false, 7, 18},
        {"a third beside an obstacle partner", 3, 0, true, 3, 6},
        {"squad of two", 2, 3, false, 1, 1},
        {"leader alone", 1, 0, false, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSquadSize(c.squadSize);
        // Skill levels live in the shared manager and would carry over from the row before, so
        // each row resets them and raises skill 2 step by step.
        skills->ResetLevel();
        for (int i = 0; i < c.skill2Levels; ++i) {
            skills->LevelUp(2);
        }
        ASSERT_EQ(skills->GetSkillLv(2), c.skill2Levels);
        // The value is random within its range, so several gates are checked against the bounds
        // instead of one against a fixed number.
        for (DoorCtrl* gate : Obstacles(8, {false, c.partnerObstacle})) {
            EXPECT_GE(gate->ObsHp(), c.minHp);
            EXPECT_LE(gate->ObsHp(), c.maxHp);
            EXPECT_EQ(gate->obsTextNum->text(), std::to_string(gate->ObsHp()));
            EXPECT_TRUE(gate->obstacle->activeSelf());
            EXPECT_FALSE(gate->doorGroup->activeSelf());
            EXPECT_FALSE(ColliderOn(*gate));
            EXPECT_EQ(ShownWeapon(*gate), gate->curObsRandom);
        }
    }
}

TEST_F(DoorCtrlTest, PlainGeneratedGateShowsItsPanelAndNoObstacle) {
    SetSquadSize(10);
    int plain = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        DoorCtrl& gate = Gate();
        engine::Random::InitState(seed);
        const auto [question, obstacle] = gate.Init("÷", 2, 3, {false, false}, 1, -1, nullptr);
        EXPECT_FALSE(question);
        // Seeds that give an obstacle are skipped, since the checks below describe only the door
        // form.
        if (obstacle) {
            continue;
        }
        ++plain;
        EXPECT_EQ(gate.ObsHp(), 0);
        EXPECT_FALSE(gate.obstacle->activeSelf());
        EXPECT_TRUE(gate.doorGroup->activeSelf());
        EXPECT_TRUE(ColliderOn(gate));
        EXPECT_EQ(ShownWeapon(gate), 0);
        EXPECT_EQ(gate.textNum->text(), "÷2");
        EXPECT_EQ(gate.doorcolor->texture, "reduce");
    }
    // One in five becomes an obstacle: 40 draws leave plenty of plain gates.
    EXPECT_GT(plain, 20);
    // Staying under 40 proves that at least one seed did give an obstacle. At one in five, about
    // 32 of the 40 gates should stay plain.
    EXPECT_LT(plain, 40);
}

TEST_F(DoorCtrlTest, ObstacleBesideAnObstaclePartnerHidesAnotherWeapon) {
    SetSquadSize(10);
    for (int partnerWeapon = 1; partnerWeapon <= 6; ++partnerWeapon) {
        SCOPED_TRACE(partnerWeapon);
        // A single gate could differ from its partner by luck, so each partner weapon is tried
        // against six of them.
        for (DoorCtrl* gate : Obstacles(6, {false, true}, partnerWeapon)) {
            EXPECT_NE(gate->curObsRandom, partnerWeapon);
            EXPECT_EQ(ShownWeapon(*gate), gate->curObsRandom);
        }
    }
}

TEST_F(DoorCtrlTest, BrokenObstacleDropsItsWeaponOnceOnTheRoad) {
    DoorCtrl& gate = Gate();
    gate.ChangeToObs(3, 5);
    EXPECT_EQ(ShownWeapon(gate), 5);
    // The call without an argument must cost one point: 3 falls to 1 over these two hits, and
    // nothing is dropped yet.
    gate.ObsOnTrigger();
    gate.ObsOnTrigger(1);
    EXPECT_EQ(gate.ObsHp(), 1);
    EXPECT_EQ(OnRoad("5"), nullptr);
    // Four points of damage on the last remaining point stop at 0 and break the obstacle, which
    // also sets curNum to -1.
    gate.ObsOnTrigger(4);
    EXPECT_EQ(gate.ObsHp(), 0);
    EXPECT_EQ(gate.curNum, -1);
    EXPECT_FALSE(gate.gameObject().activeSelf());
    engine::GameObject* const weapon = OnRoad("5");
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->tag(), "Weapon");
    // The weapon appears beside and above the gate: for a gate at x -1.6 and height 0 it lies at x
    // -1.1 and height 0.6.
    const glm::vec3 expected = gate.transform().position() + glm::vec3(0.5f, 0.6f, 0.f);
    EXPECT_NEAR(glm::distance(weapon->transform().position(), expected), 0.f, 1e-4f);
    EXPECT_NEAR(weapon->transform().localScale().x, 1.2f, 1e-6f);
    // A hit on an obstacle that is already broken must not drop a second weapon. The count below
    // includes inactive children, so a hidden duplicate would be found too.
    gate.ObsOnTrigger(1);
    int drops = 0;
    for (engine::Transform* child : RoadManager::Instance().transform().children()) {
        drops += child->gameObject().name() == "5" ? 1 : 0;
    }
    EXPECT_EQ(drops, 1);
}

TEST_F(DoorCtrlTest, ChangeToObsTakesWeaponOneForSmallIds) {
    // An id below 1 falls back to weapon 1, as -3 does here, while 1, 2 and 6 are used as given.
    const std::array<std::pair<int, int>, 4> cases{{{-3, 1}, {1, 1}, {2, 2}, {6, 6}}};
    for (const auto& [wpId, shown] : cases) {
        SCOPED_TRACE(wpId);
        DoorCtrl& gate = Gate();
        // Hidden first, so that the check below shows ChangeToObs itself brings the gate back.
        gate.gameObject().SetActive(false);
        gate.ChangeToObs(4, wpId);
        EXPECT_TRUE(gate.gameObject().activeSelf());
        EXPECT_EQ(gate.curObsRandom, shown);
        EXPECT_EQ(ShownWeapon(gate), shown);
        EXPECT_FALSE(ColliderOn(gate));
        EXPECT_FALSE(gate.doorGroup->activeSelf());
    }
}

TEST_F(DoorCtrlTest, QuestionGateRaisesASkillOrPaysGoldWhenAllAreMax) {
    auto* const heard = runtime.CreateGameObject("Heard").AddComponent<SkillLevelUps>();
    SetSquadSize(5);
    DoorCtrl& first = Gate();
    first.InitDoor("?", 1, 0);
    first.OnTriggerEnter(*leaderProbe);
    ASSERT_EQ(heard->ids.size(), 1u);
    // RandomGetTheSkill returns -1 when no skill can be raised, and that value must not be
    // broadcast as an id.
    EXPECT_NE(heard->ids[0], -1);
    EXPECT_FALSE(first.gameObject().activeSelf());

    const std::array<int, 6> many{99, 99, 99, 99, 99, 99};
    skills->InitSkillLv(many);
    // Confirms that levels of 99 leave nothing to raise. Otherwise the second gate would take the
    // skill branch and the gold check would say nothing.
    ASSERT_EQ(skills->RandomGetTheSkill(), -1);
    const int gold = GameData::Gold();
    DoorCtrl& second = Gate();
    second.InitDoor("?", 1, 0);
    second.OnTriggerEnter(*leaderProbe);
    EXPECT_EQ(GameData::Gold(), gold + 300);
    // The count is still one, so the paying gate sent no broadcast, and the squad of five was
    // changed by neither question gate.
    EXPECT_EQ(heard->ids.size(), 1u);
    EXPECT_EQ(squad->playerTeamHp(), 5);
}

TEST_F(DoorCtrlTest, GeneratedGateAppliesItsOperationAndHidesItsPartner) {
    SetSquadSize(7);
    DoorCtrl& gate = Gate();
    DoorCtrl& partner = Gate();
    gate.InitAddDoor("+", 4, 0, &partner.gameObject());
    GameData::IsVbOn = true;
    // The flag is on and the record is emptied just before the touch, so a count of zero reflects
    // this gate and not the setting or an earlier pulse.
    backend.recordedHaptics().Clear();
    gate.OnTriggerEnter(*leaderProbe);
    EXPECT_EQ(backend.recordedHaptics().total(), 0u);  // unlike the hand-placed gate
    EXPECT_EQ(squad->playerTeamHp(), 11);
    EXPECT_FALSE(partner.gameObject().activeSelf());
    EXPECT_NE(OnRoad("VerticalEmbers"), nullptr);
    // A spent or empty-squad touch only hides the gate.
    DoorCtrl& spent = Gate();
    spent.InitDoor("X", 2, 0);
    // A curNum of -1 marks the gate as spent. Without it this X2 gate would raise the squad from
    // 11 to 22.
    spent.curNum = -1;
    spent.OnTriggerEnter(*leaderProbe);
    EXPECT_EQ(squad->playerTeamHp(), 11);
    EXPECT_FALSE(spent.gameObject().activeSelf());
}

TEST_F(DoorCtrlTest, RewardVariants) {
    // Starts with no shield and a hidden shield object, so that both changes made by variant 2 can
    // be seen.
    squad->shieldVal = 0;
    engine::GameObject& shield = runtime.CreateGameObject("Shield", &squad->transform());
    shield.SetActive(false);
    squad->shieldObj = &shield;

    DoorCtrl& adding = Gate();
    adding.InitDoor("-", 3, 0);
    // Variant 0 changes only the look: a minus gate takes the add texture and colour but keeps its
    // label "-3" and its number 3.
    adding.RandomDoorTypeReward(0);
    EXPECT_TRUE(adding.gameObject().activeSelf());
    EXPECT_EQ(adding.doorcolor->texture, "add");
    EXPECT_EQ(adding.doorcolor->GetColor().b, DoorLook::kAddPanel.b);
    EXPECT_EQ(adding.textNum->text(), "-3");
    EXPECT_EQ(adding.curNum, 3);

    DoorCtrl& chest = Gate();
    chest.InitDoor("+", 2, 0);
    chest.RandomDoorTypeReward(1);
    // The chest variant marks the gate as spent as well as hiding it, so its +2 can't be applied
    // afterwards.
    EXPECT_EQ(chest.curNum, -1);
    EXPECT_FALSE(chest.gameObject().activeSelf());
    engine::GameObject* const treasure = OnRoad("Treasure");
    ASSERT_NE(treasure, nullptr);
    EXPECT_NEAR(glm::distance(treasure->transform().position(),
                              chest.transform().position() + glm::vec3(0.f, 0.8f, 0.f)),
                0.f, 1e-4f);

    DoorCtrl& shieldGate = Gate();
    shieldGate.InitDoor("+", 2, 0);
    shieldGate.RandomDoorTypeReward(2);
    EXPECT_EQ(squad->shieldVal, 1);
    EXPECT_TRUE(shield.activeSelf());
    EXPECT_FALSE(shieldGate.gameObject().activeSelf());

    DoorCtrl& unknown = Gate();
    unknown.InitDoor("+", 2, 0);
    // A variant outside 0 to 2 must leave the gate visible with its number unchanged.
    unknown.RandomDoorTypeReward(7);
    EXPECT_TRUE(unknown.gameObject().activeSelf());
    EXPECT_EQ(unknown.curNum, 2);
}

TEST_F(DoorCtrlTest, ObsHpUpdateReachesStandingObstaclesOfThatSection) {
    DoorCtrl& obstacle = Gate();
    obstacle.InitObs(12, 4);
    DoorCtrl& otherSection = Gate();
    otherSection.InitObs(12, 5);
    DoorCtrl& plain = Gate();
    // This gate is in section 4 too but was never an obstacle, so a matching section alone must
    // not give it hit points.
    plain.InitAddDoor("+", 1, 4, nullptr);
    Messenger::Broadcast(GameDefine::Listener::ObsHpUpdate, 4, 30);
    EXPECT_EQ(obstacle.ObsHp(), 30);
    EXPECT_EQ(obstacle.obsTextNum->text(), "30");
    EXPECT_EQ(otherSection.ObsHp(), 12);
    EXPECT_EQ(plain.ObsHp(), 0);
    EXPECT_FALSE(plain.obstacle->activeSelf());
    // Destroys one listener before the next broadcast, which must then reach only gates that still
    // exist.
    runtime.DestroyImmediate(&obstacle.gameObject());
    Messenger::Broadcast(GameDefine::Listener::ObsHpUpdate, 5, 8);
    EXPECT_EQ(otherSection.ObsHp(), 8);
}

TEST_F(DoorCtrlTest, ObstacleHitPointsNeverGoBelowZero) {
    DoorCtrl& gate = Gate();
    // The negative value becomes 0, and the obstacle model stays hidden.
    gate.SetObsHp(-4);
    EXPECT_EQ(gate.ObsHp(), 0);
    EXPECT_FALSE(gate.obstacle->activeSelf());
    gate.InitObs(2, 0);
    // Nine points of damage on two would give -7, but the value stops at 0.
    gate.ObsOnTrigger(9);
    EXPECT_EQ(gate.ObsHp(), 0);
}

}  // namespace door_ctrl_test
}  // namespace game::test
