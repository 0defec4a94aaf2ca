/*
 * Holds a unit's numbers and passes every change of hit points through two setters that stop at 0.
 * The setup methods fill the record from an enemy row or with fixed boss values, and both start
 * the unit at full health.
 */
#include "game/squad/CharacterData.h"

#include <algorithm>

#include "game/data/ExcelData/Monster.h"

namespace game {

namespace {
constexpr int kBossDefaultHp = 100;
}

void CharacterData::SetMaxHp(int value) {
    _maxHp = std::max(value, 0);
}

void CharacterData::SetCurHp(int value) {
    _curHp = std::max(value, 0);
}

void CharacterData::SetupData(const ExcelData::Enemy& sheetData, int changeHp) {
    Name = sheetData.Name();
    damage = sheetData.Attack();
    attackType = sheetData.AttackType();
    ChangeHp(changeHp > 0 ? changeHp : sheetData.HP());
    moveSpeed = sheetData.Speed();
    colorStr = sheetData.Colour();
    size = sheetData.Size();
    exp = sheetData.Experience();
    dropPCoin = sheetData.CoinProbability();
    dropRBox = sheetData.BoxProbability();
}

void CharacterData::SetupBossData(int changeHp) {
    damage = 1;
    attackType = 0;
    Name = "Boss";
    ChangeHp(changeHp > 0 ? changeHp : kBossDefaultHp);
    size = 1;
}

void CharacterData::CloneData(const CharacterData& other) {
    *this = other;
}

// A unit at 3 of 10 given n = 5 stands at 8 of 15.
void CharacterData::AddMaxHp(int n) {
    SetMaxHp(_maxHp + n);
    SetCurHp(_curHp + n);
}

// A hit passes a negative n: 3 hit points and -5 give 0. The result is not capped at the maximum.
void CharacterData::UpdateHp(int n) {
    SetCurHp(_curHp + n);
}

void CharacterData::ChangeHp(int hp) {
    SetMaxHp(hp);
    SetCurHp(hp);
}

float CharacterData::GetThePercent() const {
    // Keeps a maximum of 0 out of the division.
    if (_maxHp <= 0) {
        return 0.f;
    }
    return static_cast<float>(_curHp) / static_cast<float>(_maxHp);
}

}  // namespace game
