#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Color.h"

namespace engine {
class GameObject;
class MeshRenderer;
class Prefab;
class Transform;
}  // namespace engine

namespace game {

namespace ExcelData {
class LevelSection;
class TrackLevel;
}  // namespace ExcelData

class DoorCtrl;
class MonsterGenerator;

// One gate draw: the sign ("+", "-", "X", "÷") and its number.
struct DoorType {
    std::string sign;
    int num = 0;
};

// A road segment: reacts to the road reset and road skin events, and fills itself section by
// section from the level tables (gates, section bosses) when a host recycles it to the front.
class RoadCtrl final : public engine::Component {
public:
    void Awake() override;
    void OnDestroy() override;

    // Advances the section counter, moves the segment to local Z = dis and refills it.
    void MoveToTop(float dis);
    // Fills the segment for the current section index.
    void InitBySection();
    void HandleBossBulletTime();
    // Developer controls: add a clone of the first section boss, or remove the first one.
    void AddBoss();
    void ReduceBoss();

    void ResetRoad();
    void ChangeRoadSkin(int index);

    // Draws one gate type; additions when useAdd, or before the road's first gate.
    static DoorType CalOneDoorType(bool useAdd);
    // The two draws of a gate pair: after a reducing first gate the second one adds.
    static std::pair<DoorType, DoorType> CalDoorPairTypes();

    engine::Ref<engine::Transform> leftDoor;
    engine::Ref<engine::Transform> rightDoor;
    engine::Ref<engine::Transform> leftDoor2;
    engine::Ref<engine::Transform> rightDoor2;
    // The gate ("Track/DoorCtrl") and section boss ("Boss/SectionBoss") templates.
    const engine::Prefab* doorPrefab = nullptr;
    const engine::Prefab* bossPrefab = nullptr;
    // What an ordinary section carries besides its gates: coins, enemy figures and the enemy
    // units of the section's melee (AttackType 0) and ranged (1) kinds.
    const engine::Prefab* coinPrefab = nullptr;
    const engine::Prefab* figurePrefab = nullptr;
    const engine::Prefab* meleePrefab = nullptr;
    const engine::Prefab* rangedPrefab = nullptr;
    // The enemy slots a section's EnemyPoints name, by index; and the lanes coins run down.
    std::vector<engine::Ref<engine::Transform>> enemyPoints;
    std::vector<engine::Ref<engine::Transform>> coinLanes;
    std::vector<engine::Ref<engine::GameObject>> enemyCloneList;
    std::vector<engine::Ref<engine::GameObject>> doorCloneList;
    std::vector<engine::Ref<engine::GameObject>> coinCloneList;
    std::vector<std::string> usedPosList;
    engine::Ref<engine::GameObject> BossTimeObj;
    engine::Ref<engine::GameObject> BossRoad;
    engine::Ref<engine::Transform> BossSpawnPos;
    engine::Ref<engine::Transform> BossBulletPos;
    engine::Ref<engine::GameObject> BossBulletPosSp;
    const ExcelData::LevelSection* curlevelSection = nullptr;
    int curLevelSubIndex = 0;
    engine::Ref<MonsterGenerator> monsterGenerator;
    std::vector<engine::Ref<engine::MeshRenderer>> meshRenderers;
    engine::Color skin1 = engine::Color::White();
    engine::Color skin2 = engine::Color::White();
    engine::Color skin3 = engine::Color::White();
    engine::Color skin4 = engine::Color::White();

private:
    void Recycle();
    void FillSection(const ExcelData::TrackLevel& row);
    bool InfinityBossCheck();
    void ShowBossArea();
    void InitDoors();
    // Coins, figures and enemies of an ordinary section, from its table row.
    void InitSectionContents();
    void InitEnemies();
    void InitCoins();
    void InitBoss();
    engine::GameObject* SpawnDoor(const engine::Ref<engine::Transform>& anchor);
    std::pair<bool, bool> InitSingleDoor(DoorCtrl& door);
    void InitDoorPair(DoorCtrl& first, DoorCtrl& second);
    void EndBossBulletTime();
};

}  // namespace game
