/*
 * Refills one stretch of road each time it is moved to the front. MoveToTop advances
 * GameData::LevelSubIndex, InitBySection finds the level row, and FillSection clears the old
 * clones and places either gates, enemies and coins or a boss area. In infinity mode
 * GameData::InfinitySectionAddNum counts sections and brings a boss at multiples of ten. These
 * counters live outside the segment, so the order of the MoveToTop calls decides which section a
 * segment gets. Spawned copies are parented to the segment and listed until the next refill.
 */
#include "game/track/RoadCtrl.h"

#include <algorithm>
#include <utility>

#include <spdlog/spdlog.h>
#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/EnemyManager.h"
#include "game/combat/SkillManager.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/core/PoolManager.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTable.h"
#include "game/squad/CharacterState.h"
#include "game/track/DoorCtrl.h"
#include "game/track/MonsterGenerator.h"
#include "game/track/RoadManager.h"
#include "game/track/RoadPhases.h"
#include "game/track/RoadSearch.h"

namespace game {

namespace {

// The infinity run's level ids: 1..21 in turn, then the endless row.
constexpr int kLastStepLevel = 21;
// Not reached by counting: the step after level 21 jumps straight to this id.
constexpr int kEndlessLevel = 999;
// Every tenth section of an infinity run is a boss section.
constexpr int kInfinityBossEvery = 10;
// Without an infinity boss, at most this many repeats of the endless row's last section are
// needed before the boss comes.
constexpr int kMaxEndlessRepeats = kInfinityBossEvery;
// Offset along X of each boss when two are placed: they stand at +1.65 and -1.65, so 3.3 apart. A
// lone boss gets no offset.
constexpr float kBossSpread = 1.65f;
constexpr float kBossRaise = 1.4f;

bool Infinity() {
    return GameManager::Instance().isInfinity;
}

// The level row the generator reads: the infinity level's in infinity mode, else the level's.
const ExcelData::TrackLevel* CurrentLevelRow() {
    const int id = Infinity() ? GameData::InfinityLevel : GameData::Level;
    const ExcelData::TrackLevel* const row =
        Infinity() ? GameTable::tables().lv_tableObj.GetTrackLevel(id) : GameTable::LevelRow(id);
    if (!row) {
        spdlog::error("RoadCtrl: no TrackLevel row {}; the segment stays as it is", id);
    }
    return row;
}

// An unset reference is skipped, so a segment without a boss area can go through the same calls.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) {
        object->SetActive(active);
    }
}

// Releases a spawned copy still standing on this segment. Enemies go back to their pools by
// themselves once dead, and a copy another segment took since must stay where it is.
// A unit leaves the enemy registry with its segment, alive or not: a boss left behind on a
// recycled segment must not keep a boss fight going.
void ReleaseIfOwned(const engine::Ref<engine::GameObject>& clone, const engine::Transform& owner,
                    bool onlyIfShown) {
    engine::GameObject* const object = clone.Get();
    if (!object || object->transform().parent() != &owner) {
        return;
    }
    if (const CharacterState* const unit = object->GetComponent<CharacterState>()) {
        EnemyManager::Instance().RemoveEnemy(unit);
    }
    // A hidden coin or enemy counts as already handed back, so releasing it here would return it a
    // second time. The registry removal above comes first so that hidden units are covered by it
    // too.
    if (onlyIfShown && !object->activeSelf()) {
        return;
    }
    PoolManager::ReleaseObject(clone);
}

}  // namespace

void RoadCtrl::Awake() {
    SetActive(BossTimeObj, false);
    SetActive(BossRoad, false);
    // Both listeners are bound to this object and must be removed with the same arguments in
    // OnDestroy, or the messenger would go on calling a destroyed segment.
    Messenger::AddListener(GameDefine::Listener::ResetRoad, this, &RoadCtrl::ResetRoad);
    Messenger::AddListener<int>(GameDefine::Listener::ChangeRoadSkin, this,
                                &RoadCtrl::ChangeRoadSkin);
}

void RoadCtrl::OnDestroy() {
    Messenger::RemoveListener(GameDefine::Listener::ResetRoad, this, &RoadCtrl::ResetRoad);
    Messenger::RemoveListener<int>(GameDefine::Listener::ChangeRoadSkin, this,
                                   &RoadCtrl::ChangeRoadSkin);
}

void RoadCtrl::MoveToTop(float dis) {
    glm::vec3 position = transform().localPosition();
    position.z = dis;
    const ExcelData::TrackLevel* const row = CurrentLevelRow();
    if (!row) {
        transform().SetLocalPosition(position);  // an empty stretch keeps the road going
        return;
    }
    // LevelSubIndex is raised before it is used, so it names the section this segment is about to
    // show.
    const int last = static_cast<int>(row->LevelSection().size()) - 1;
    ++GameData::LevelSubIndex;
    if (GameData::LevelSubIndex <= last) {
        // Shortens long levels: r is -1, 0 or 1, so the limit is 4, 5 or 6, and an index above it
        // jumps to the last section. With 12 sections, index 5 jumps only for r = -1, index 6 for
        // r = -1 or 0, and index 7 for all three.
        const int r = engine::Random::Range(-1, 2);
        if (GameData::LevelSubIndex > 5 + r) {
            GameData::LevelSubIndex = last;
        }
        transform().SetLocalPosition(position);
        InitBySection();
        return;
    }
    // The counter is held at the last section, so that it cannot grow past the list when more
    // segments are recycled.
    GameData::LevelSubIndex = last;
    if (Infinity()) {
        // The endless road must not stop: the last section again moves the run on to the next
        // infinity level (or brings its boss).
        transform().SetLocalPosition(position);
        InitBySection();
        return;
    }
    // A normal level is over once its last section has been handed out. The segment keeps its
    // place and RoadManager::FixedUpdate stops moving the road.
    RoadManager::Instance().isEnd = true;
}

void RoadCtrl::InitBySection() {
    // The gates are given this copy of the index, so it has to be taken before FillSection runs.
    // The row is looked up afresh here, which is what makes a raised InfinityLevel take effect
    // when FillSection calls back into this method.
    curLevelSubIndex = GameData::LevelSubIndex;
    if (const ExcelData::TrackLevel* const row = CurrentLevelRow()) {
        FillSection(*row);
    }
}

void RoadCtrl::FillSection(const ExcelData::TrackLevel& row) {
    const std::span<const int> sections = row.LevelSection();
    const int index = GameData::LevelSubIndex;
    // An index outside the list returns before Recycle, so the segment keeps its old contents. The
    // same goes for a section id without a table row below.
    if (index < 0 || index >= static_cast<int>(sections.size())) {
        return;
    }
    const ExcelData::LevelSection* const section =
        GameTable::tables().lvSub_tableObj.GetLevelSection(
            sections[static_cast<std::size_t>(index)]);
    if (!section) {
        spdlog::error("RoadCtrl: no LevelSection row {}",
                      sections[static_cast<std::size_t>(index)]);
        return;
    }
    curlevelSection = section;
    // The old copies must go before new ones are spawned, because the clone lists are shared by
    // both and Recycle empties them.
    Recycle();
    const bool infinity = Infinity();
    if (infinity) {
        // Counted before the boss check, so the tenth section itself becomes the boss section
        // rather than the one after it.
        ++GameData::InfinitySectionAddNum;
    }
    const bool lastSection = index == static_cast<int>(sections.size()) - 1;
    if (!lastSection) {
        // When the count falls on a multiple of ten, the boss replaces the gates, enemies and
        // coins this section would have had.
        if (infinity && InfinityBossCheck()) {
            return;
        }
        SetActive(BossTimeObj, false);
        SetActive(BossRoad, false);
        InitDoors();
        InitSectionContents();
        return;
    }
    if (!infinity) {
        ShowBossArea();
        InitBoss();
        return;
    }
    if (InfinityBossCheck()) {
        return;
    }
    // Steps to the next infinity level and fills this same segment from its row: 20 becomes 21,
    // and 21 becomes 999. The nested call counts a section of its own, so a count of 14 here
    // becomes 15 there. The nesting ends because the level rises on each step until it reaches the
    // endless row.
    if (GameData::InfinityLevel < kEndlessLevel) {
        GameData::InfinityLevel =
            GameData::InfinityLevel < kLastStepLevel ? GameData::InfinityLevel + 1 : kEndlessLevel;
        GameData::LevelSubIndex = 1;
        InitBySection();
        return;
    }
    // The endless row: its last section repeats (each time counting one more section) until the
    // infinity boss comes.
    int repeats = 0;
    bool bossPlaced = false;
    // Counts on without placing anything until a boss is due. Entering with a count of 13, the
    // loop runs seven times, from 14 to 20, places the boss at 20, and InfinityNumAdd then grows
    // by 2 * 7 = 14. A positive count needs at most nine passes.
    while (!bossPlaced && repeats < kMaxEndlessRepeats) {
        ++repeats;
        ++GameData::InfinitySectionAddNum;
        bossPlaced = InfinityBossCheck();
    }
    GameData::InfinityNumAdd += 2 * repeats;
    // The next MoveToTop raises this first, so the segment after the boss shows section 2.
    GameData::LevelSubIndex = 1;
}

// Releases what this segment still owns, then forgets all of it. Copies that have moved to another
// parent are dropped from the lists but left alone.
void RoadCtrl::Recycle() {
    const engine::Transform& self = transform();
    for (const engine::Ref<engine::GameObject>& coin : coinCloneList) {
        ReleaseIfOwned(coin, self, true);
    }
    for (const engine::Ref<engine::GameObject>& enemy : enemyCloneList) {
        ReleaseIfOwned(enemy, self, true);
    }
    // Gates are released even when hidden, unlike coins and enemies.
    for (const engine::Ref<engine::GameObject>& door : doorCloneList) {
        ReleaseIfOwned(door, self, false);
    }
    coinCloneList.clear();
    enemyCloneList.clear();
    doorCloneList.clear();
    usedPosList.clear();
}

// More than a test: when the count is due it also shows the boss area and spawns the bosses. A
// true result tells FillSection that the segment is complete.
bool RoadCtrl::InfinityBossCheck() {
    const int count = GameData::InfinitySectionAddNum;
    // Zero needs its own test, since 0 % 10 is 0 and would otherwise bring a boss before any
    // section was counted.
    if (count <= 0 || count % kInfinityBossEvery != 0) {
        return false;
    }
    ShowBossArea();
    InitBoss();
    return true;
}

void RoadCtrl::ShowBossArea() {
    if (BossTimeObj) {
        BossTimeObj->SetActive(true);
        // The collider is switched on separately, because activating the object does not enable a
        // component that was disabled on its own.
        if (auto* volume = BossTimeObj->GetComponent<engine::BoxCollider>()) {
            volume->SetEnabled(true);
        }
    }
    SetActive(BossRoad, true);
}

// --- gates ------------------------------------------------------------------------------------

DoorType RoadCtrl::CalOneDoorType(bool useAdd) {
    RoadManager& road = RoadManager::Instance();
    // With AddReduceRate at 60, the values 1 to 59 of 100 give an adding or multiplying gate.
    // Until firstAddDoor is set the draw is overruled, so the first gate after
    // RoadManager::StartGame clears the flag helps the squad.
    const int a = engine::Random::Range(1, 101);
    if (a < GameData::AddReduceRate || useAdd || !road.firstAddDoor) {
        road.firstAddDoor = true;
        const int c = engine::Random::Range(1, 101);
        const int d = engine::Random::Range(1, 101);
        // Of 100 values, 89 lead to "+" and 11 to "X". A "+" adds 1 to 3 for d below 75 and 2 to 5
        // otherwise. An "X" triples for d above 64 and doubles otherwise.
        if (c < 90) {
            return {"+", d < 75 ? engine::Random::Range(1, 4) : engine::Random::Range(2, 6)};
        }
        return {"X", d > 64 ? 3 : 2};
    }
    const int e = engine::Random::Range(1, 101);
    // 40 of the 100 values subtract 1 to 5, the other 60 divide by 2 or 3.
    if (e > 60) {
        return {"-", engine::Random::Range(1, 6)};
    }
    return {"÷", engine::Random::Range(2, 4)};
}

std::pair<DoorType, DoorType> RoadCtrl::CalDoorPairTypes() {
    DoorType first = CalOneDoorType(false);
    // The sign is read before first is moved from, because a moved-from string has no dependable
    // content. Forcing the second gate to add after a reducing one means a pair never consists of
    // two reducing gates.
    const bool reducing = first.sign == "-" || first.sign == "÷";
    return {std::move(first), CalOneDoorType(reducing)};
}

void RoadCtrl::InitDoors() {
    const int a = engine::Random::Range(0, 100);
    const int b = engine::Random::Range(0, 100);
    // b only picks the side that is served first. A single gate stands on that side, while a pair
    // uses both sides.
    const engine::Ref<engine::Transform>& near = b < 50 ? rightDoor2 : leftDoor2;
    const engine::Ref<engine::Transform>& far = b < 50 ? leftDoor2 : rightDoor2;
    if (a >= 50) {
        if (engine::GameObject* door = SpawnDoor(near)) {
            // SpawnDoor returns only gates that have a DoorCtrl, so the component can be
            // dereferenced without another test.
            InitSingleDoor(*door->GetComponent<DoorCtrl>());
        }
    } else {
        engine::GameObject* const first = SpawnDoor(near);
        engine::GameObject* const second = SpawnDoor(far);
        if (first && second) {
            InitDoorPair(*first->GetComponent<DoorCtrl>(), *second->GetComponent<DoorCtrl>());
        }
    }
    // Drawn independently of the gates above, so a section can end up with one, two or three
    // gates.
    if (engine::Random::Range(0, 100) < 50) {
        if (engine::GameObject* door = SpawnDoor(leftDoor)) {
            InitSingleDoor(*door->GetComponent<DoorCtrl>());
        }
    }
}

engine::GameObject* RoadCtrl::SpawnDoor(const engine::Ref<engine::Transform>& anchor) {
    if (!anchor) {
        spdlog::error("RoadCtrl \"{}\": a gate anchor is missing; no gate there",
                      gameObject().name());
        return nullptr;
    }
    engine::GameObject* const door =
        PoolManager::SpawnObject(doorPrefab, anchor->position(), anchor->rotation());
    if (!door) {
        spdlog::error("RoadCtrl \"{}\": no gate template; no gate placed", gameObject().name());
        return nullptr;
    }
    if (!door->GetComponent<DoorCtrl>()) {
        spdlog::error("RoadCtrl: gate template \"{}\" has no DoorCtrl", door->name());
        // A copy without the component goes straight back to its pool and is not listed, so
        // Recycle does not meet it later.
        PoolManager::ReleaseObject(door);
        return nullptr;
    }
    // The parent is more than placement: ReleaseIfOwned hands a copy back only while it is still a
    // child of this segment.
    door->transform().SetParent(&transform(), true);
    doorCloneList.emplace_back(door);
    return door;
}

// A lone gate has no partner, so it gets two false flags, -1 and a null partner.
std::pair<bool, bool> RoadCtrl::InitSingleDoor(DoorCtrl& door) {
    const DoorType type = CalOneDoorType(false);
    return door.Init(type.sign, type.num, curlevelSection->Id(), {false, false}, curLevelSubIndex,
                     -1, nullptr);
}

// The order matters: the first gate's Init returns the flags that the second one receives, and its
// curObsRandom is read only after that call. Each gate is also given the other's object.
void RoadCtrl::InitDoorPair(DoorCtrl& first, DoorCtrl& second) {
    const auto [firstType, secondType] = CalDoorPairTypes();
    const int sectionId = curlevelSection->Id();
    const std::pair<bool, bool> flags =
        first.Init(firstType.sign, firstType.num, sectionId, {false, false}, curLevelSubIndex, -1,
                   &second.gameObject());
    second.Init(secondType.sign, secondType.num, sectionId, flags, curLevelSubIndex,
                first.curObsRandom, &first.gameObject());
}

// --- section bosses ---------------------------------------------------------------------------

void RoadCtrl::InitBoss() {
    // The clamped value is written back, so BossNum stays within 1 and 2 for its other readers as
    // well.
    GameData::BossNum = std::clamp(GameData::BossNum, 1, 2);
    const int count = GameData::BossNum;
    const ExcelData::Enemy* row = nullptr;
    if (curlevelSection && !curlevelSection->EnemyTypes().empty()) {
        row = GameTable::tables().monster_tableObj.GetEnemy(curlevelSection->EnemyTypes()[0]);
    }
    if (!row) {
        spdlog::error("RoadCtrl: section {} names no enemy row; its bosses get the boss record",
                      curlevelSection ? curlevelSection->Id() : 0);
    }
    // The product is cut down to a whole number. A TestBossHpVal of 100 and an analysis factor of
    // 1.5 give 100 * 1.5 * 2 = 300 hit points for each boss.
    const int hp =
        static_cast<int>(GameData::TestBossHpVal *
                         static_cast<float>(GameManager::Instance().DynamicAnalysis()) * 2.f);
    const glm::vec3 base = BossSpawnPos ? BossSpawnPos->position() : transform().position();
    for (int i = 0; i < count; ++i) {
        engine::GameObject* const boss = PoolManager::SpawnObject(bossPrefab);
        if (!boss) {
            spdlog::error("RoadCtrl \"{}\": no section boss template; no boss placed",
                          gameObject().name());
            return;
        }
        CharacterState* const unit = boss->GetComponent<CharacterState>();
        // The unit is registered here and taken out again by ReleaseIfOwned when the segment is
        // refilled.
        if (unit) {
            EnemyManager::Instance().AddEnemy(unit);
        }
        const float shift = count == 2 ? (i == 0 ? kBossSpread : -kBossSpread) : 0.f;
        boss->transform().SetPosition(base + glm::vec3(shift, kBossRaise, 0.f));
        boss->transform().SetRotation(FacingSquad());
        boss->transform().SetParent(&transform(), true);
        enemyCloneList.emplace_back(boss);
        if (!unit) {
            spdlog::error("RoadCtrl: section boss \"{}\" has no CharacterState", boss->name());
        } else if (row) {
            unit->SetupData(*row, true, hp);
        } else {
            unit->SetupBossData(hp);
        }
    }
    if (MonsterGenerator* generator = monsterGenerator.Get()) {
        const std::span<const int> types = curlevelSection->EnemyTypes();
        // The second enemy type feeds the generator, while the bosses use the first. Types 7 and
        // 12 give bosses of 7 and monsters of 12. A single type serves both, and an empty list
        // asks for id 0.
        const int monsterType = types.size() > 1 ? types[1] : (types.empty() ? 0 : types[0]);
        if (const ExcelData::Enemy* monster =
                GameTable::tables().monster_tableObj.GetEnemy(monsterType)) {
            generator->SetDataAndGen(monster);
        }
    }
}

// Copies the first live entry of enemyCloneList: same place and rotation, and the same maximum hit
// points when both units and the section's enemy row are found. Without a live entry nothing
// happens.
void RoadCtrl::AddBoss() {
    for (const engine::Ref<engine::GameObject>& enemy : enemyCloneList) {
        engine::GameObject* const first = enemy.Get();
        if (!first) {
            continue;
        }
        CharacterState* const source = first->GetComponent<CharacterState>();
        engine::GameObject* const clone = PoolManager::SpawnObject(
            bossPrefab, first->transform().position(), first->transform().rotation());
        if (!clone) {
            return;
        }
        clone->transform().SetParent(&transform(), true);
        // Growing the list can invalidate the loop's iterator and the enemy reference, which is
        // why the loop returns after this one copy and uses neither again.
        enemyCloneList.emplace_back(clone);
        if (CharacterState* const unit = clone->GetComponent<CharacterState>()) {
            EnemyManager::Instance().AddEnemy(unit);
            if (source && curlevelSection && !curlevelSection->EnemyTypes().empty()) {
                if (const ExcelData::Enemy* row = GameTable::tables().monster_tableObj.GetEnemy(
                        curlevelSection->EnemyTypes()[0])) {
                    unit->SetupData(*row, true, source->characterData.MaxHp());
                }
            }
        }
        return;
    }
}

void RoadCtrl::ReduceBoss() {
    for (auto it = enemyCloneList.begin(); it != enemyCloneList.end(); ++it) {
        if (*it) {
            PoolManager::ReleaseObject(*it);
            // The release comes first because it reads the entry. Erasing invalidates the
            // iterator, so the method returns at once.
            enemyCloneList.erase(it);
            return;
        }
    }
}

// --- events -----------------------------------------------------------------------------------

void RoadCtrl::ResetRoad() {
    // Only the boss area and the generator are reset. Clones on the segment stay until the next
    // refill.
    SetActive(BossTimeObj, false);
    SetActive(BossRoad, false);
    if (MonsterGenerator* generator = monsterGenerator.Get()) {
        generator->ResetData();
    }
    if (BossTimeObj && BossTimeObj->transform().childCount() > 0) {
        // The first child is switched on by itself, since hiding or showing BossTimeObj does not
        // change the child's own active flag.
        BossTimeObj->transform().GetChild(0)->gameObject().SetActive(true);
    }
}

// The index counts from zero, so 2 selects skin3. Values outside 0 to 3 leave the colours as they
// are.
void RoadCtrl::ChangeRoadSkin(int index) {
    const engine::Color* skins[] = {&skin1, &skin2, &skin3, &skin4};
    if (index < 0 || index >= 4) {
        return;
    }
    for (const engine::Ref<engine::MeshRenderer>& renderer : meshRenderers) {
        if (renderer) {
            renderer->SetColor(*skins[index]);
        }
    }
}

// --- boss bullet time -------------------------------------------------------------------------

void RoadCtrl::HandleBossBulletTime() {
    // The callback holds a Ref instead of this, so it does nothing if the segment is gone by the
    // time the sequence calls it.
    engine::StartCoroutine(*this, BossTimeSequence([self = engine::Ref<RoadCtrl>(this)] {
        if (RoadCtrl* segment = self.Get()) {
            segment->EndBossBulletTime();
        }
    }));
}

void RoadCtrl::EndBossBulletTime() {
    GameManager& gm = GameManager::Instance();
    gm.GameState = GameState::gameRunning;
    // Without the anchor, bossMoveEndPos keeps its earlier value while the rest of the change back
    // to running goes on.
    if (BossBulletPos) {
        EnemyManager::Instance().bossMoveEndPos = BossBulletPos->position();
    }
    SkillManager::Instance().bossTimeTrace = true;
    gm.GameState = GameState::gameRunning;
    SetActive(BossBulletPosSp, false);
}

}  // namespace game
