/*
 * Checks the probe through which squad members meet pickups, road volumes and damage. Most tests
 * build a tagged trigger box with Volume and pass it to a probe's OnTriggerEnter by hand; the boss
 * test lets physics find the contacts instead. Effects are read from the box itself, from the
 * gold, team points and game state, and from ProbeLog, which records the broadcasts. A dead
 * member's probe must leave all of this untouched.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/squad/PlayerOnTrigger.h"
#include "game/track/WeaponTool.h"
#include "tests/game/squad/SquadFixture.h"

namespace game::test {
namespace player_on_trigger_test {

// Counts the broadcasts the probe's pickups and volumes lead to.
class ProbeLog : public engine::Component {
public:
    std::vector<int> weapons;
    int bossHpRefresh = 0;
    void Awake() override {
        Messenger::AddListener<int>(GameDefine::Listener::WeaponChange, this, &ProbeLog::Weapon);
        Messenger::AddListener(GameDefine::Listener::BossHpRefresh, this, &ProbeLog::Refresh);
    }
    // Messenger is reached through static calls, so a listener left registered could be called
    // after this component is gone.
    void OnDestroy() override {
        Messenger::RemoveListener<int>(GameDefine::Listener::WeaponChange, this, &ProbeLog::Weapon);
        Messenger::RemoveListener(GameDefine::Listener::BossHpRefresh, this, &ProbeLog::Refresh);
    }

private:
    void Weapon(int id) { weapons.push_back(id); }
    void Refresh() { ++bossHpRefresh; }
};

class PlayerOnTriggerTest : public SquadTest {
protected:
    void SetUp() override {
        SquadTest::SetUp();
        probeLog = runtime.CreateGameObject("ProbeLog").AddComponent<ProbeLog>();
    }

    PlayerOnTrigger& LeaderProbe() const {
        return *squad->characterState->gameObject().GetComponentInChildren<PlayerOnTrigger>();
    }
    PlayerOnTrigger& FollowerProbe(std::size_t i) const {
        return *squad->targetSub[i]->GetComponentInChildren<PlayerOnTrigger>(true);
    }

    // A trigger volume on the road's layer, tagged, far up the road unless moved.
    engine::BoxCollider& Volume(const std::string& name, const std::string& tag) {
        engine::GameObject& object = runtime.CreateGameObject(name);
        // At z 200 the box is out of the squad's reach, so the only contact is the one a test
        // makes by hand.
        object.transform().SetPosition({0.f, 0.f, 200.f});
        object.SetTag(tag);
        object.SetLayer(engine::Layers::NameToLayer("Track"));
        auto* box = object.AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = glm::vec3(2.f);
        return *box;
    }

    ProbeLog* probeLog = nullptr;
};

TEST_F(PlayerOnTriggerTest, WeaponPickupNamesThatAreNumbersChangeTheWeapon) {
    struct Case {
        std::string name;
        bool changes;
        int id;
    };
    // The whole name has to read as an integer, sign included: "-2" gives -2, while a leading
    // word, a trailing letter or a leading space gives no weapon. The pickup disappears in either
    // case.
    for (const Case& c : {Case{"3", true, 3}, Case{"12", true, 12}, Case{"-2", true, -2},
                          Case{"weapon03", false, 0}, Case{"3a", false, 0}, Case{" 3", false, 0}}) {
        // The cases share one log, so it is emptied before the next pickup.
        probeLog->weapons.clear();
        engine::BoxCollider& pickup = Volume(c.name, "Weapon");
        LeaderProbe().OnTriggerEnter(pickup);
        EXPECT_FALSE(pickup.gameObject().activeSelf()) << c.name;
        if (c.changes) {
            EXPECT_EQ(probeLog->weapons, std::vector<int>{c.id}) << c.name;
        } else {
            EXPECT_TRUE(probeLog->weapons.empty()) << c.name;
        }
    }
}

TEST_F(PlayerOnTriggerTest, WeaponPickupHidesItsLinkedGate) {
    engine::BoxCollider& pickup = Volume("4", "Weapon");
    engine::GameObject& gate = runtime.CreateGameObject("Gate");
    // The link is set before the contact, because the probe reads it while taking the pickup.
    pickup.gameObject().AddComponent<WeaponTool>()->nearObj = &gate;
    LeaderProbe().OnTriggerEnter(pickup);
    EXPECT_FALSE(gate.activeSelf());
    EXPECT_EQ(probeLog->weapons, std::vector<int>{4});
}

TEST_F(PlayerOnTriggerTest, MoneyPaysTenGoldAndIsTaken) {
    const int gold = GameData::Gold();
    engine::BoxCollider& money = Volume("Coin", "Money");
    LeaderProbe().OnTriggerEnter(money);
    EXPECT_FALSE(money.gameObject().activeSelf());
    // The wait leaves time for a payment that does not arrive in the frame of the contact.
    Seconds(3.0);
    EXPECT_EQ(GameData::Gold(), gold + PlayerOnTrigger::kMoneyPickupGold);
}

TEST_F(PlayerOnTriggerTest, StopAnimZoneIsTaken) {
    engine::BoxCollider& zone = Volume("StopAnim", "StopAnim");
    LeaderProbe().OnTriggerEnter(zone);
    EXPECT_FALSE(zone.gameObject().activeSelf());
}

TEST_F(PlayerOnTriggerTest, DeadMembersProbeIgnoresPickupsAndVolumes) {
    SetState(GameState::gameRunning);
    GrowTo(3);
    FollowerProbe(0).Kill(false);
    ASSERT_TRUE(FollowerProbe(0).IsDie());
    const int gold = GameData::Gold();
    // The name "7" would be a valid weapon, so only the member's death can explain why nothing
    // happens. Both active and enabled are checked because pickups are hidden when used, while the
    // boss volume has its collider disabled.
    for (const char* tag : {"Money", "Weapon", "StopAnim", "BossTime", "ObsTime"}) {
        engine::BoxCollider& volume = Volume("7", tag);
        FollowerProbe(0).OnTriggerEnter(volume);
        EXPECT_TRUE(volume.gameObject().activeSelf()) << tag;
        EXPECT_TRUE(volume.enabled()) << tag;
    }
    // Without the wait, gold paid late or a delayed change of state would go unnoticed.
    Seconds(3.0);
    EXPECT_EQ(GameData::Gold(), gold);
    EXPECT_TRUE(probeLog->weapons.empty());
    EXPECT_EQ(manager->GameState, GameState::gameRunning);
}

TEST_F(PlayerOnTriggerTest, HitsAndKillsReachTheMember) {
    SetState(GameState::gameRunning);
    GrowTo(3);
    Seconds(0.3);  // past the squad's start-up immunity
    FollowerProbe(1).Hit(5);
    EXPECT_EQ(squad->playerTeamHp(), 2);  // a squad member loses one point per hit
    EXPECT_TRUE(FollowerProbe(1).IsDie());
    // The leader's death also costs one point, 2 to 1, and the follower left keeps the squad
    // alive.
    LeaderProbe().Kill(false);
    EXPECT_TRUE(LeaderProbe().IsDie());
    EXPECT_EQ(squad->playerTeamHp(), 1);
}

TEST_F(PlayerOnTriggerTest, SquadEnteringTheBossVolumeTogetherStartsBossTimeOnce) {
    SetState(GameState::gameRunning);
    GrowTo(3);
    // Lets the grown squad settle before the volume is put over it.
    Frames(2);
    engine::BoxCollider& volume = Volume("BossTime", "BossTime");
    volume.transform().SetPosition(glm::vec3(0.f));
    volume.size = glm::vec3(20.f, 4.f, 20.f);  // every member's probe is inside
    Frames(2);
    // The first contact disables the collider, which keeps the other members' contacts from
    // starting boss time again.
    EXPECT_FALSE(volume.enabled());
    EXPECT_EQ(manager->GameState, GameState::gameBossTime);
    Seconds(3.0);
    // Three members are inside, so a count of 3 would mean that each probe had started it. The
    // wait gives late repeats time to show up.
    EXPECT_EQ(probeLog->bossHpRefresh, 1);
}

}  // namespace player_on_trigger_test
}  // namespace game::test
