#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace game {

// The process-wide record of the player's progress and of the current run's counters. Persisted
// fields are loaded from the stored settings by InitDefault; each feature writes its own keys
// when it changes a value.
class GameData {
public:
    static void InitDefault();

    static int Gold() { return _gold; }
    // Gold is held in 0..kMaxGold (a value outside is brought to the nearest bound); lowering
    // it books the difference as spending.
    static void SetGold(int value);
    // Gold that screen counts have promised and not yet added to Gold(): it is stored already.
    static int GoldOwed() { return _goldOwed; }
    // Changes the gold owed, held to 0 .. the int range.
    static void AddGoldOwed(int delta);
    // Stores "GameGold": the gold held plus the gold owed, so that a quit in the middle of a
    // count neither loses the reward nor pays it twice. Every change of gold is stored with it,
    // in the same step as what it bought.
    static void SaveGold();
    // Gold plus `amount` (negative to pay), held in the same range however large the amount.
    static void AddGold(std::int64_t amount);

    static void LvReset();
    // The price of the next level of an upgrade; INT_MAX where it would be larger.
    static int CalLvCost(int type);
    static bool IsEnoughFrag();
    static bool IsEnoughFrag(int skinId);
    static std::pair<int, int> GetTypeById(int skinId);
    static void RandomSort(std::vector<glm::vec3>& distributionPositions);

    // Fragments needed to unlock a skin of a shop type (0, 1, 2); 0 for other types.
    static int FragmentsNeeded(int type);

    inline static int Level = 0;
    inline static int InfinityLevel = 0;
    inline static int LevelSubIndex = 0;
    inline static int DailyGoldCost = 0;
    inline static int LevelGold = 0;
    inline static int KillEnemy = 0;
    inline static int InfinityNumAdd = 0;
    inline static int InfinitySectionAddNum = 0;
    inline static int PlayerLevel = 0;
    inline static int LevelUpNeedExp = 0;
    inline static int BulletDrop = 0;
    inline static int WpDmg = 0;
    inline static int TotalDmg = 0;
    inline static int PowerLv = 0;
    inline static int SpeedLv = 0;
    inline static int SoldierLv = 0;
    inline static int SoldierLvPro = 0;
    inline static int Food = 0;
    inline static int Waste = 0;
    inline static int CampGold = 0;
    inline static int SoldierMaxNum = 0;
    inline static int CampLv = 0;
    inline static int CampWorkerLv = 0;
    inline static int CampWorkerMaxNum = 0;
    inline static int OfflineLv = 0;
    inline static int OfflineMaxS = 0;
    inline static std::string LastTimeStr;
    inline static float OnlineTimeNoReset = 0.f;
    inline static float DailyOnlineTime = 0.f;
    inline static float OnlineTime = 0.f;
    inline static float OfflineTime = 0.f;
    inline static int AddReduceRate = 0;
    inline static int curQuestNum = 0;
    inline static int curQuestPro = 0;
    inline static int curQuestProTotal = 0;
    inline static std::string curQuestProType;
    inline static int dyChangeMonster = 0;
    inline static int TutorialPro = 0;
    inline static bool IsBgmOn = false;
    inline static bool IsVbOn = false;
    inline static bool IsSound = false;
    inline static bool TraceTutorial = false;
    inline static float TestBossHpVal = 1.f;
    inline static float TestEnemyHpVal = 1.f;
    inline static int BossNum = 1;
    inline static int AdNumAdd = 0;
    // Seconds of the shared wait steps of the shooting sequences.
    inline static float waitS = 0.2f;
    inline static float wait2S = 2.f;
    // The skin selected in the shop (owned by the shop; loaded here at start-up).
    inline static int CurSelectType = 0;
    inline static int CurSelectIndex = 0;
    // World position of the HUD's gold icon, where flying coins end.
    inline static glm::vec2 GoldAnimEndPos{0.f, 0.f};

    static const std::vector<glm::vec3> Pos;
    static const std::vector<glm::vec3> BossTimePos;

private:
    inline static int _gold = 0;
    inline static int _goldOwed = 0;
};

}  // namespace game
