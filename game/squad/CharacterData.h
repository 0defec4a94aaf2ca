#pragma once

#include <string>

namespace game {

namespace ExcelData {
class Enemy;
}

// The numbers of one fighting unit: hit points, attack, table looks and drops. Hit points never
// go below 0.
class CharacterData {
public:
    CharacterData() = default;
    explicit CharacterData(bool playerTeam) : isPlayerTeam(playerTeam) {}

    int MaxHp() const { return _maxHp; }
    void SetMaxHp(int value);
    int CurHp() const { return _curHp; }
    void SetCurHp(int value);

    // Copies an enemy row; hit points are changeHp when it is above 0, else the row's HP.
    void SetupData(const ExcelData::Enemy& sheetData, int changeHp);
    // The boss record: 1 damage, attack kind 0, name "Boss", hit points changeHp when above 0
    // else 100, size 1.
    void SetupBossData(int changeHp);
    void CloneData(const CharacterData& other);
    // Both hit-point values += n.
    void AddMaxHp(int n);
    // curHp += n.
    void UpdateHp(int n);
    // Both hit-point values = hp.
    void ChangeHp(int hp);
    void Kill() { SetCurHp(0); }
    // curHp / maxHp, 0 when maxHp is not positive.
    float GetThePercent() const;

    std::string Name;
    int damage = 1;
    int attackType = 0;
    float moveSpeed = 0.f;
    std::string colorStr;
    int size = 0;
    int exp = 0;
    float dropPCoin = 0.f;
    float dropRBox = 0.f;
    bool isPlayerTeam = false;

private:
    int _maxHp = 1;
    int _curHp = 1;
};

}  // namespace game
