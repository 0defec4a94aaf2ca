/*
 * Plays boss fights in a simulated scene, from the health formula to victory or defeat. A boss is
 * placed and registered, then Messenger broadcasts drive it: BossHpRefresh sets its health and
 * BossTimeEnd makes it vulnerable and lets it attack. After that it walks to a point in front of
 * the squad, winds up and strikes whoever is in its box. The tests share static GameData values
 * and the scene's manager, so the fixture saves the statics before each test and puts them back
 * afterwards.
 */
#include "game/combat/BossAi.h"

#include <gtest/gtest.h>

#include "EnemySceneFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/combat/BossTimeEnemyAi.h"
#include "game/core/SoundSystem.h"
#include "game/data/GameData.h"
#include "game/squad/CharacterStateAI.h"

namespace game::test {
namespace boss_ai_test {

// Counts "BossDead" broadcasts.
class BossDeadLog : public engine::Component {
public:
    int count = 0;

    // Listens from Awake until OnDestroy. The removal names the same event, object and method as
    // the registration, so no listener pointing at a destroyed component stays behind.
    void Awake() override {
        Messenger::AddListener(GameDefine::Listener::BossDead, this, &BossDeadLog::OnBossDead);
    }
    void OnDestroy() override {
        Messenger::RemoveListener(GameDefine::Listener::BossDead, this, &BossDeadLog::OnBossDead);
    }

private:
    void OnBossDead() { ++count; }
};

class BossAiTest : public EnemySceneTest {
protected:
    void SetUp() override {
        EnemySceneTest::SetUp();
        // The order matters: TearDown reads these values back by index, so a new entry needs the
        // same position in both places.
        saved_ = {GameData::Level, GameData::AdNumAdd, GameData::BossNum, GameData::PowerLv,
                  GameData::InfinitySectionAddNum};
        savedT_ = GameData::TestBossHpVal;
        // A health factor of 1, no advertisements and a single boss form the neutral base, so each
        // test sets only what it is about.
        GameData::TestBossHpVal = 1.f;
        GameData::PowerLv = 0;
        GameData::AdNumAdd = 0;
        GameData::BossNum = 1;
    }
    void TearDown() override {
        // The statics outlive the scene, so without this a level or boss count set by one test
        // would leak into the next.
        GameData::Level = saved_[0];
        GameData::AdNumAdd = saved_[1];
        GameData::BossNum = saved_[2];
        GameData::PowerLv = saved_[3];
        GameData::InfinitySectionAddNum = saved_[4];
        GameData::TestBossHpVal = savedT_;
        EnemySceneTest::TearDown();
    }

    // An end boss placed and registered as the road does it (100 hit points, scale 5).
    BossAi& PlaceBoss(const glm::vec3& position) {
        engine::GameObject& object = Spawn("Boss/Boss", position);
        // The unit gets its boss data before it is registered, so the manager receives a boss that
        // is already set up.
        CharacterState& unit = *object.GetComponent<CharacterState>();
        unit.SetupBossData(-1);
        EnemyManager::Instance().AddEnemy(&unit);
        return *object.GetComponent<BossAi>();
    }
    static CharacterState& Unit(const BossAi& boss) { return *boss._characterState; }
    static float FromPoint(const BossAi& boss) {
        // Measures from the foot point rather than the object's origin, because the target is a
        // place for the boss's feet.
        return glm::distance(boss.footPoint->position(), boss.targetFootNew);
    }
    void StartFight() {
        // The game state is switched before the broadcasts, so listeners already see boss time
        // when they run. Health is refreshed before BossTimeEnd opens the fight, so the boss is
        // not open to damage with its old health.
        manager->GameState = GameState::gameBossTime;
        Messenger::Broadcast(GameDefine::Listener::BossHpRefresh);
        Messenger::Broadcast(GameDefine::Listener::BossTimeEnd);
    }
    // Runs frames until the boss starts a wind-up; false when none starts within `seconds`.
    bool UntilWindUp(const BossAi& boss, double seconds) {
        // Counts in frames of a sixtieth of a second, so 0.5 seconds allows 30 frames. The flag is
        // read before each frame, so a wind-up already under way returns true without advancing
        // the scene.
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            if (boss.isAttack) {
                return true;
            }
            Frames(1);
        }
        // The loop does not look at the flag after its last frame, so it is read once more here.
        return boss.isAttack;
    }

private:
    std::array<int, 5> saved_{};
    float savedT_ = 1.f;
};

TEST_F(BossAiTest, FightHealthByModeLevelAndAdvertisements) {
    struct Case {
        bool infinity;
        int level;
        int ads;
        int sections;
        float S;
        float T;
        int expected;
    };
    // With level 10 and S 100, one advertisement lowers the result from 650 to 550, which is one
    // S. Ten sections in infinity mode start lower, at 550, and an advertisement takes off the
    // same 100.
    const Case cases[] = {
        {false, 1, 0, 0, 40.f, 1.f, 80},    {false, 2, 0, 0, 10.f, 1.f, 30},
        {false, 3, 0, 0, 15.f, 1.f, 73},    {false, 5, 1, 0, 10.f, 1.f, 50},
        {false, 0, 0, 0, 10.f, 1.f, 50},    {false, 10, 0, 0, 100.f, 1.f, 650},
        {false, 10, 1, 0, 100.f, 1.f, 550}, {false, 8, 0, 0, 100.f, 2.f, 1040},
        {true, 10, 0, 10, 100.f, 1.f, 550}, {true, 10, 1, 10, 100.f, 1.f, 450},
    };
    for (const Case& c : cases) {
        manager->isInfinity = c.infinity;
        GameData::Level = c.level;
        GameData::AdNumAdd = c.ads;
        GameData::InfinitySectionAddNum = c.sections;
        GameData::TestBossHpVal = c.T;
        // The cast drops any fraction, so the table holds whole hit points.
        EXPECT_EQ(static_cast<int>(BossAi::FightHp(c.S)), c.expected)
            << "infinity " << c.infinity << " level " << c.level << " ads " << c.ads;
    }
    manager->isInfinity = false;
}

TEST_F(BossAiTest, RefreshSharesTheHealthBetweenTheBossesAndKeepsItWithoutStrength) {
    GameData::Level = 1;
    PlayerController& squad = BuildSquad(0);
    squad.SetPlayerTeamHp(20);
    manager->powerX2 = 1;
    manager->skinDmg = 1;
    // Pins the squad's strength, because the health expected below follows from it: strength 40 at
    // level 1 gives 80, as in the first row of the health table.
    ASSERT_EQ(manager->DynamicAnalysis(), 40);

    BossAi& first = PlaceBoss({-2.f, 1.f, 30.f});
    Frames(1);
    Messenger::Broadcast(GameDefine::Listener::BossHpRefresh);
    EXPECT_EQ(Unit(first).characterData.MaxHp(), 80);
    EXPECT_EQ(Unit(first).characterData.CurHp(), 80);

    BossAi& second = PlaceBoss({2.f, 1.f, 30.f});
    // The share follows this count, so it has to be raised before the broadcast. The total of 80
    // then splits into 40 for each boss, and the first one is brought down from its earlier 80.
    GameData::BossNum = 2;
    Frames(1);
    Messenger::Broadcast(GameDefine::Listener::BossHpRefresh);
    EXPECT_EQ(Unit(first).characterData.CurHp(), 40);
    EXPECT_EQ(Unit(second).characterData.MaxHp(), 40);

    // Without team hit points there is no strength to derive health from. The boss is given 100, a
    // value the earlier refresh did not produce, so a refresh that wrote anything would show.
    squad.SetPlayerTeamHp(0);
    Unit(second).characterData.ChangeHp(100);
    Messenger::Broadcast(GameDefine::Listener::BossHpRefresh);
    EXPECT_EQ(Unit(second).characterData.CurHp(), 100);
}

TEST_F(BossAiTest, NoBlowAndNoDamageBeforeTheFightStarts) {
    PlayerController& squad = BuildSquad(3);
    // Distance cannot be what holds the boss back here, which leaves the missing BossTimeEnd as
    // the only reason for it not to strike.
    BossAi& boss = PlaceBoss({0.f, 1.f, 2.f});  // already at its point
    Frames(1);
    manager->GameState = GameState::gameBossTime;
    Messenger::Broadcast(GameDefine::Listener::BossHpRefresh);
    EXPECT_FALSE(UntilWindUp(boss, 4.0));
    // The squad has been shooting at it all along.
    EXPECT_EQ(Unit(boss).characterData.CurHp(), Unit(boss).characterData.MaxHp());
    // The team counts the leader and three followers, and none of them was hurt.
    EXPECT_EQ(squad.playerTeamHp(), 4);

    Messenger::Broadcast(GameDefine::Listener::BossTimeEnd);
    EXPECT_TRUE(UntilWindUp(boss, 0.5));
    // No frame runs between setting the health, the hit and the check, so the squad's own shots
    // cannot disturb the 990.
    Unit(boss).characterData.ChangeHp(1000);
    Unit(boss).Hit(10, 2, false);
    EXPECT_EQ(Unit(boss).characterData.CurHp(), 990);
}

TEST_F(BossAiTest, WalksToTwoUnitsInFrontOfTheSquadBeforeItStrikes) {
    BuildSquad(0);
    BossAi& boss = PlaceBoss({0.5f, 1.f, 14.f});
    Frames(1);
    StartFight();
    // The leader stands at z 0, so the stopping point is z 2. The boss keeps its own x of 0.5
    // rather than lining up with the leader.
    EXPECT_FLOAT_EQ(boss.targetFootNew.z, 2.f);
    EXPECT_FLOAT_EQ(boss.targetFootNew.x, 0.5f);
    bool struck = false;
    float lastZ = boss.transform().position().z;
    // Steps one frame at a time for at most eight seconds, so that each move can be compared with
    // the one before. The small tolerance allows for rounding while the boss stands still.
    for (int i = 0; i < 8 * 60 && !struck; ++i) {
        Frames(1);
        const float z = boss.transform().position().z;
        EXPECT_LE(z, lastZ + 1e-4f) << "the boss walks toward the squad";
        lastZ = z;
        if (boss.isAttack) {
            struck = true;
            // A wind-up may begin only once the foot point is within the arrival distance of its
            // target.
            EXPECT_LT(FromPoint(boss), BossAi::kArrived);
        }
    }
    EXPECT_TRUE(struck);
    EXPECT_NEAR(boss.transform().position().x, 0.5f, 0.2f);
}

TEST_F(BossAiTest, SoldiersBeyondReachOfAFallenLeaderStillDrawTheBoss) {
    PlayerController& squad = BuildSquad(2);
    HoldFire(squad);
    // Kills the leader directly and leaves both followers alive, so the boss has to pick its
    // target among the soldiers.
    squad.characterState->characterData.Kill();
    // Starts 14 units further out than the soldier limit, so no follower is within that limit when
    // the fight begins.
    BossAi& boss = PlaceBoss({0.f, 1.f, 14.f + BossAi::kSoldierLimit});
    Frames(1);
    StartFight();
    EXPECT_TRUE(UntilWindUp(boss, 20.0)) << "the boss stood still";
    EXPECT_EQ(boss.target.Get(), &Follower(squad, 0));
}

TEST_F(BossAiTest, BlowStrikesWhoIsInTheBoxWhenTheWindUpEnds) {
    PlayerController& squad = BuildSquad(4);
    HoldFire(squad);  // only the blow is under test
    CharacterState& away = Follower(squad, 3);
    // Stays out of the box throughout and shows that the blow has a limited depth.
    away.transform().SetPosition({0.f, 0.f, -6.f});
    CharacterState& stays = Follower(squad, 0);
    CharacterState& leaves = Follower(squad, 1);
    CharacterState& arrives = Follower(squad, 2);
    // One soldier is inside the box from start to end, one starts inside and one starts outside.
    // The last two swap roles during the wind-up.
    stays.transform().SetPosition({1.f, 0.f, -1.f});
    leaves.transform().SetPosition({2.f, 0.f, -2.f});
    arrives.transform().SetPosition({-7.f, 0.f, -1.f});
    BossAi& boss = PlaceBoss({0.f, 1.f, 2.f});
    Frames(1);
    StartFight();
    ASSERT_TRUE(UntilWindUp(boss, 0.5));

    // The wind-up lasts about one second. The soldiers move at 0.5, nobody may be dead at 0.8, and
    // by 1.0 the blow has landed. Victims chosen at the start of the wind-up would give the
    // opposite result for the two that moved.
    Seconds(0.5);
    leaves.transform().SetPosition({6.f, 0.f, -2.f});
    arrives.transform().SetPosition({-1.f, 0.f, -1.f});
    Seconds(0.3);
    EXPECT_FALSE(stays.isDie()) << "nothing lands before the wind-up ends";
    Seconds(0.2);
    EXPECT_FALSE(boss.isAttack);
    EXPECT_TRUE(stays.isDie());
    EXPECT_TRUE(arrives.isDie());
    EXPECT_FALSE(leaves.isDie());
    EXPECT_FALSE(away.isDie());
    EXPECT_TRUE(squad.characterState->isDie()) << "the leader stands in the box at its point";
    // Five members minus the leader, the one who stayed and the one who arrived leaves two.
    EXPECT_EQ(squad.playerTeamHp(), 2);
}

TEST_F(BossAiTest, EveryBossThatWakesHasAVoiceReadyForItsBlow) {
    PlaceBoss({-2.f, 1.f, 12.f});
    PlaceBoss({2.f, 1.f, 12.f});
    const Framework::SoundSystem::Pool* const voices =
        Framework::SoundSystem::Instance().PoolOf(BossAi::kAttackSound);
    ASSERT_NE(voices, nullptr);
    // A pooled voice may be playing or waiting, so both counts are added. Two bosses must have
    // produced two voices before any blow is struck.
    EXPECT_EQ(voices->enabledCount() + voices->disabledCount(), 2u);
}

TEST_F(BossAiTest, AFightWithNobodyLeftStandingIsLost) {
    PlayerController& squad = BuildSquad(0);
    // The count still says 1, but the leader lies dead: no member is left to fight.
    squad.characterState->characterData.Kill();
    ASSERT_EQ(squad.playerTeamHp(), 1);
    PlaceBoss({0.f, 1.f, 14.f});
    Frames(1);
    StartFight();
    // A few frames are enough, since the boss need not arrive or strike for the fight to be lost.
    // The stale team count is brought down to 0 along the way.
    Frames(3);
    EXPECT_EQ(squad.playerTeamHp(), 0);
    EXPECT_EQ(manager->GameState, GameState::gameOver);
}

TEST_F(BossAiTest, OneBlowAtItsPointReachesTheWholeBossLine) {
    PlayerController& squad = BuildSquad(32);
    HoldFire(squad);
    // The squad takes up its boss formation and gets 1.5 seconds to reach it before the boss is
    // placed. The reach is therefore tested against the settled line.
    squad.BossTimeSort();
    Seconds(1.5);
    BossAi& boss = PlaceBoss({0.f, 1.f, 12.f});
    Frames(1);
    StartFight();
    ASSERT_TRUE(UntilWindUp(boss, 8.0));
    // Lets the wind-up run out so that its single blow lands. With 32 followers the outermost
    // slots are the ones that fail first if the box or the line changes size.
    Seconds(1.0);
    for (int i = 0; i < 32; ++i) {
        EXPECT_TRUE(Follower(squad, i).isDie()) << "slot " << i << " is out of the boss's reach";
    }
}

TEST_F(BossAiTest, DamageToAMonsterReachesEveryVulnerableBoss) {
    BossAi& left = PlaceBoss({-2.f, 1.f, 30.f});
    BossAi& right = PlaceBoss({2.f, 1.f, 30.f});
    CharacterState& monster =
        *Spawn("Enemy/BossTimeMonster", {0.f, 0.f, 20.f}).GetComponent<CharacterState>();
    monster.characterData.ChangeHp(50);
    Frames(1);
    // The monster itself is hurt by this hit, 50 to 43, while the bosses are still invincible and
    // keep their 100.
    monster.Hit(7, 2, false);
    EXPECT_EQ(Unit(left).characterData.CurHp(), 100) << "invincible before the fight";

    Messenger::Broadcast(GameDefine::Listener::BossTimeEnd);
    monster.Hit(7, 2, false);
    // Two hits of 7 take the monster from 50 to 36, but only the second one reached the bosses, so
    // each stands at 100 - 7 = 93.
    EXPECT_EQ(monster.characterData.CurHp(), 36);
    EXPECT_EQ(Unit(left).characterData.CurHp(), 93);
    EXPECT_EQ(Unit(right).characterData.CurHp(), 93);
}

TEST_F(BossAiTest, OnlyTheLastBossEndsTheFightAndTakesTheMonstersWithIt) {
    BuildSquad(0);
    BossDeadLog& bossDead = *runtime.CreateGameObject("BossDeadLog").AddComponent<BossDeadLog>();
    BossAi& first = PlaceBoss({-2.f, 1.f, 30.f});
    BossAi& second = PlaceBoss({2.f, 1.f, 30.f});
    CharacterState& monster =
        *Spawn("Enemy/BossTimeMonster", {0.f, 0.f, 20.f}).GetComponent<CharacterState>();
    Frames(1);
    Messenger::Broadcast(GameDefine::Listener::BossTimeEnd);
    manager->GameState = GameState::gameBossTime;

    // The hit takes exactly the 100 hit points a placed boss has. No frame runs before the checks,
    // so the consequences of a death must come within the hit itself.
    Unit(first).Hit(100, 2, false);
    EXPECT_TRUE(Unit(first).isDie());
    EXPECT_EQ(bossDead.count, 0);
    EXPECT_EQ(manager->GameState, GameState::gameBossTime);
    EXPECT_FALSE(monster.isDie());

    Unit(second).Hit(100, 2, false);
    // The broadcast comes once for the whole fight, not once per boss, and the surviving monster
    // dies together with the last one.
    EXPECT_EQ(bossDead.count, 1);
    EXPECT_EQ(manager->GameState, GameState::gameWin);
    EXPECT_TRUE(monster.isDie());
}

TEST_F(BossAiTest, MonsterDiesOnTheLineHarmlesslyOrTradesItselfForASoldier) {
    struct Case {
        const char* name;
        bool soldierInTheWay;
    };
    PlayerController& squad = BuildSquad(2);
    HoldFire(squad);  // the monsters are to reach the line unshot
    int follower = 0;
    for (const Case& c : {Case{"line behind the squad", false}, Case{"soldier", true}}) {
        // The first case uses lane 10 and the second lane 15, so leftovers of one case are not in
        // the way of the other. The lane is worked out before the follower index advances.
        const float lane = 10.f + 5.f * static_cast<float>(follower);
        CharacterState& soldier = Follower(squad, follower++);
        // Soldier and line trade sides between the cases. Whichever is under test stands in the
        // monster's lane and the other on the mirrored side, so the monster can meet only one of
        // them.
        soldier.transform().SetPosition({c.soldierInTheWay ? lane : -lane, 0.f, 2.f});
        engine::GameObject& line = runtime.CreateGameObject("BossTimeEnd");
        line.SetTag("BossTimeEnd");
        line.transform().SetPosition({c.soldierInTheWay ? -lane : lane, 0.f, 2.f});
        line.AddComponent<engine::BoxCollider>()->isTrigger = true;

        engine::GameObject& object = Spawn("Enemy/BossTimeMonster", {lane, 0.f, 6.f});
        auto& monster = *object.GetComponent<BossTimeEnemyAi>();
        EnemyManager::Instance().AddBossTimeEnemy(&object);
        // Read afresh for each case, because the count carries over from one case to the next.
        const int teamBefore = squad.playerTeamHp();
        Seconds(0.5);
        // The monster keeps its place until its move flag is set, even though it is already
        // registered.
        EXPECT_FLOAT_EQ(object.transform().position().z, 6.f) << c.name << ": waits for move";

        monster.move = true;
        Seconds(3.0);
        EXPECT_TRUE(monster.characterState->isDie()) << c.name;
        EXPECT_LT(object.transform().position().z, 4.f) << c.name << ": walked ahead";
        EXPECT_FALSE(object.GetComponent<engine::CapsuleCollider>()->enabled()) << c.name;
        // A dead monster must leave the manager's list, and its collider is off so that it cannot
        // touch anything again.
        EXPECT_TRUE(EnemyManager::Instance().bossTimeEnemyAis.empty()) << c.name;
        EXPECT_EQ(soldier.isDie(), c.soldierInTheWay) << c.name;
        EXPECT_EQ(squad.playerTeamHp(), teamBefore - (c.soldierInTheWay ? 1 : 0)) << c.name;
    }
}

}  // namespace boss_ai_test
}  // namespace game::test
