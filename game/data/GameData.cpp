/*
 * Loads the player's saved progress into GameData's static fields, keeps the gold within its
 * range, and works out upgrade prices and whether a skin has enough fragments. InitDefault has to
 * run before the loaded fields are used; LvReset later restarts counters of a run without touching
 * the saved upgrades. Gold changes go through SetGold, which also books spending, and reach the
 * settings only when SaveGold is called. The fragment checks turn a skin into a type and an index,
 * then compare the stored count with the type's requirement.
 */
#include "game/data/GameData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Random.h"
#include "engine/io/PlayerPrefs.h"
#include "game/data/SafeMath.h"
#include "game/data/StoredKeys.h"
#include "game/data/StoredValues.h"
#include "game/services/Analytics.h"

namespace game {

using engine::PlayerPrefs;

namespace {

// Shared by InitDefault and LvReset so that AddReduceRate starts each time from the same value.
constexpr int kDoorChangeRate = 80;

// Expands each {z, {x...}} entry into points at height 0, keeping the written order, so a slot's
// index follows from its place in the list.
std::vector<glm::vec3> Rows(std::initializer_list<std::pair<float, std::vector<float>>> rows) {
    std::vector<glm::vec3> points;
    for (const auto& [z, xs] : rows) {
        for (const float x : xs) {
            points.emplace_back(x, 0.f, z);
        }
    }
    return points;
}

// The analytics id for today's spending total, or 0 below the first threshold.
int SpendingEventId(int dailyGoldCost) {
    // Highest threshold first, because the first match wins: 250000 fails the three largest and
    // returns 83. In ascending order everything from 1000 up would return 80.
    constexpr std::pair<int, int> kThresholds[] = {{100000000, 86}, {10000000, 85}, {1000000, 84},
                                                   {100000, 83},    {10000, 82},    {1000, 80}};
    for (const auto& [threshold, id] : kThresholds) {
        if (dailyGoldCost >= threshold) {
            return id;
        }
    }
    return 0;
}

}  // namespace

// Built at start-up by a run-time call, so static initialisers in other source files must not rely
// on it being filled.
const std::vector<glm::vec3> GameData::Pos = Rows({
    {-2.f, {-5, -3, -1, 1, 3, 5}},
    {-4.f, {-6, -4, -2, 0, 2, 4, 6}},
    {-6.f, {-5, -3, -1, 1, 3, 5}},
    {-8.f, {-6, -4, -2, 0, 2, 4, 6}},
    {-10.f, {-5, -3, -1, 1, 3, 5}},
});

// Four rows of eight across the road: the squad stands at 0.6 scale on a road 6.4 wide, so the
// outer slots (4.9) stay just inside its edges, and the rows no deeper than the first line's
// (4.13), so that the boss's blow reaches the whole line and its shots reach the boss.
const std::vector<glm::vec3> GameData::BossTimePos = Rows({
    {-0.05f, {-0.7f, 0.7f, -2.1f, 2.1f, -3.5f, 3.5f, -4.9f, 4.9f}},
    {-1.4f, {-0.7f, 0.7f, -2.1f, 2.1f, -3.5f, 3.5f, -4.9f, 4.9f}},
    {-2.75f, {-0.7f, 0.7f, -2.1f, 2.1f, -3.5f, 3.5f, -4.9f, 4.9f}},
    {-4.1f, {-0.7f, 0.7f, -2.1f, 2.1f, -3.5f, 3.5f, -4.9f, 4.9f}},
});

void GameData::InitDefault() {
    Level = ReadStoredInt("Level", 1);
    // ReadStoredInt corrects only the value it returns, so the corrected level is written back
    // here.
    if (PlayerPrefs::HasKey("Level") && PlayerPrefs::GetInt("Level", 1) != Level) {
        PlayerPrefs::SetInt("Level", Level);  // such as a stored 0, which means level 1
    }
    InfinityLevel = Level;
    LevelSubIndex = 1;

    // On the first call _gold is still 0, so loading the balance books no spending.
    SetGold(ReadStoredInt("GameGold", 0));
    // The stored balance already includes gold that was owed at the last save; keeping a debt here
    // would count it twice.
    _goldOwed = 0;

    LevelGold = 0;
    KillEnemy = 0;
    PlayerLevel = 1;
    // Gives 10, the same start value that LvReset sets.
    LevelUpNeedExp = 1 * 1 * 5 + 5;

    waitS = 0.2f;
    wait2S = 2.f;
    BulletDrop = 0;

    PowerLv = ReadStoredInt("PowerLv", 0);
    SpeedLv = ReadStoredInt("SpeedLv", 0);
    SoldierLv = ReadStoredInt("SoldierLv", 0);
    SoldierLvPro = ReadStoredInt("SoldierLvPro", 0);
    OfflineLv = ReadStoredInt("OfflineLv", 0);
    // A base of 14400 plus 3600 per level: level 2 gives 21600.
    OfflineMaxS = SaturatingAdd(SaturatingMul(OfflineLv, 3600), 14400);

    InfinityNumAdd = 0;
    InfinitySectionAddNum = 0;
    dyChangeMonster = 0;
    AdNumAdd = 0;
    AddReduceRate = kDoorChangeRate;

    LastTimeStr = PlayerPrefs::GetString("LastLoginTime", "");
    OnlineTime = static_cast<float>(ReadStoredInt("OnlineTime", 0));
    OnlineTimeNoReset = static_cast<float>(ReadStoredInt("OnlineTimeNoReset", 0));

    curQuestProType = PlayerPrefs::GetString("QuestType", "PlayAGame");
    curQuestPro = ReadStoredInt("QuestPro", 0);
    curQuestProTotal = ReadStoredInt("QuestTotalPro", 0);

    TutorialPro = ReadStoredInt("TutorialPro", 1);
    // The key's range is 0..1, so a stored 7 is read as 1 and counts as on.
    IsSound = ReadStoredInt("IsSound", 1) == 1;
    IsVbOn = ReadStoredInt("IsVbOn", 1) == 1;
    TraceTutorial = ReadStoredInt("TraceTutorial", 0) == 1;

    TestBossHpVal = 1.f;
    TestEnemyHpVal = 1.f;
    BossNum = 1;

    curQuestNum = ReadStoredInt("CurQuestNum", 0);
    CurSelectType = ReadStoredInt("SkinSelectType", 0);
    CurSelectIndex = ReadStoredInt("SkinSelectIndex", 0);

    SoldierMaxNum = ReadStoredInt("SoldierMaxNum", 33);
    WpDmg = 0;

    // The camp writes its stock at every change; reading it back keeps the player's camp
    // across launches instead of starting it from zero each time.
    Food = ReadStoredInt("Food", 0);
    Waste = ReadStoredInt("Waste", 0);
    CampGold = ReadStoredInt("CampGold", 0);
    CampLv = ReadStoredInt("CampLv", 0);
    CampWorkerLv = ReadStoredInt("CampWorkerLv", 0);
    CampWorkerMaxNum = ReadStoredInt("CampWorkerMaxNum", 0);
}

void GameData::SetGold(int value) {
    value = std::clamp(value, 0, stored_range::kMaxGold);
    if (value < _gold) {
        // Must run before _gold is overwritten, as the difference needs the old balance. Each
        // decrease reports the band of the running total: spending 600 and then 500 sends nothing
        // at 600 and id 80 at 1100.
        DailyGoldCost = SaturatingAdd(DailyGoldCost, _gold - value);
        if (const int id = SpendingEventId(DailyGoldCost); id != 0) {
            Analytics::AdjustEvent(id, 0);
        }
    }
    _gold = value;
}

void GameData::AddGoldOwed(int delta) {
    // Added in 64 bits so that the clamp sees the true sum; 30 owed with a delta of -50 ends at 0.
    const long long owed = static_cast<long long>(_goldOwed) + delta;
    _goldOwed = static_cast<int>(std::clamp<long long>(owed, 0, std::numeric_limits<int>::max()));
}

void GameData::SaveGold() {
    // Neither part is negative, so only the upper bound needs holding; the cap matches the range
    // applied when the key is read.
    const long long stored = static_cast<long long>(_gold) + _goldOwed;
    PlayerPrefs::SetInt("GameGold",
                        static_cast<int>(std::min<long long>(stored, stored_range::kMaxGold)));
}

void GameData::AddGold(std::int64_t amount) {
    // Clamped before narrowing, so an amount of 5000000000 ends at kMaxGold. Paying more than is
    // held leaves 0 instead of failing, and nothing is stored until SaveGold.
    const std::int64_t gold =
        std::clamp<std::int64_t>(std::int64_t{_gold} + amount, 0, stored_range::kMaxGold);
    SetGold(static_cast<int>(gold));
}

// Changes memory only: the stored "CurQuestNum", for one, keeps its value.
void GameData::LvReset() {
    LevelSubIndex = 1;
    KillEnemy = 0;
    PlayerLevel = 1;
    LevelUpNeedExp = 10;
    BulletDrop = 0;
    AdNumAdd = 0;
    InfinityNumAdd = 0;
    InfinitySectionAddNum = 0;
    dyChangeMonster = 0;
    AddReduceRate = kDoorChangeRate;
    BossNum = 1;
    curQuestNum = 0;
    WpDmg = 0;
}

int GameData::CalLvCost(int type) {
    switch (type) {
        case 0:
            return PowerLv <= 0 ? 200 : SaturatingMul(PowerLv, 400);
        case 1:
            return SpeedLv <= 0 ? 200 : SaturatingMul(SpeedLv, 400);
        case 2:
            // Doubles with each level: 500 at level 0, 1500 at 1, 2500 at 2, 4500 at 3. The double
            // holds what an int cannot; from level 23 the result is INT_MAX.
            return SoldierLv <= 0
                       ? 500
                       : SaturateToInt(std::floor(std::pow(2.0, SoldierLv - 1) * 1000.0) + 500.0);
        default:
            return 0;
    }
}

int GameData::FragmentsNeeded(int type) {
    switch (type) {
        case 0:
            return 20;
        case 1:
            return 40;
        case 2:
            return 60;
        default:
            return 0;
    }
}

namespace {
bool HasFragmentsFor(int type, int index) {
    // This one skin needs no fragments.
    if (type == 0 && index == 0) {
        return true;
    }
    const int needed = GameData::FragmentsNeeded(type);
    // An unknown type needs 0, which any count would satisfy, so it is refused before the
    // comparison.
    if (needed == 0) {
        return false;
    }
    const int have =
        ReadStoredInt("SkinFrag_" + std::to_string(type) + "_" + std::to_string(index), 0);
    return have >= needed;
}
}  // namespace

bool GameData::IsEnoughFrag() {
    return HasFragmentsFor(CurSelectType, CurSelectIndex);
}

bool GameData::IsEnoughFrag(int skinId) {
    const auto [type, index] = GetTypeById(skinId);
    return HasFragmentsFor(type, index);
}

std::pair<int, int> GameData::GetTypeById(int skinId) {
    constexpr std::pair<int, int> kByClampedId[] = {{0, 1}, {1, 0}, {1, 1}, {1, 2},
                                                    {2, 0}, {2, 1}, {2, 2}};
    // Ids run from 2 to 8 and others take the nearest end: 5 reads entry 3, {1, 2}, while 1 gives
    // {0, 1}. No id maps to {0, 0}.
    return kByClampedId[std::clamp(skinId, 2, 8) - 2];
}

void GameData::RandomSort(std::vector<glm::vec3>& distributionPositions) {
    const int count = static_cast<int>(distributionPositions.size());
    for (int i = 0; i + 1 < count; ++i) {
        // Drawing from i upward leaves the slots already settled alone. The swap relies on count
        // itself never being drawn, as it would index past the end.
        const int j = engine::Random::Range(i, count);
        std::swap(distributionPositions[static_cast<std::size_t>(i)],
                  distributionPositions[static_cast<std::size_t>(j)]);
    }
}

}  // namespace game
