/*
 * Runs a road gate that is either a panel the squad walks through or an obstacle to be shot down
 * for a weapon. The Init methods and ChangeToObs choose the form, and the gate's own collider is
 * on for a panel and off for an obstacle, so OnTriggerEnter serves the first and ObsOnTrigger the
 * second. obsHp_ is changed through SetObsHp, which keeps label and obstacle in step with it. A
 * curNum of -1 marks a gate whose reward is spent.
 */
#include "game/track/DoorCtrl.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <spdlog/spdlog.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "game/combat/SkillManager.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/core/PoolManager.h"
#include "game/data/GameData.h"
#include "game/services/Analytics.h"
#include "game/squad/PlayerController.h"
#include "game/track/DoorPanel.h"
#include "game/track/FloatObject.h"
#include "game/track/TrackSpawn.h"

namespace game {
namespace {

constexpr int kGateBalanceRaised = 267;
constexpr int kGateBalanceSmallSquad = 268;
// The level of this skill scales the lowest hit points Init gives an obstacle.
constexpr int kObsFloorSkill = 2;
constexpr int kGoldWhenAllSkillsMax = 300;
constexpr float kWeaponDropHeight = 0.6f;
constexpr float kWeaponDropSideShift = 0.5f;
constexpr float kWeaponDropScale = 1.2f;
constexpr float kTreasureHeight = 0.8f;

// Nearest integer, halves to the even neighbour, whatever the floating-point rounding mode.
int RoundHalfToEven(double value) {
    const double down = std::floor(value);
    const double fraction = value - down;
    double result = down;
    // 2.5 has the even floor 2 and stays 2, while 3.5 has the odd floor 3 and becomes 4.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(down, 2.0) != 0.0)) {
        result = down + 1.0;
    }
    return static_cast<int>(result);
}

// Prefers the squad above the probe that touched the gate and falls back to the global one, so the
// result is null only when neither exists.
PlayerController* SquadOf(const engine::Collider* probe) {
    PlayerController* squad =
        probe ? probe->gameObject().GetComponentInParent<PlayerController>() : nullptr;
    return squad ? squad : PlayerController::Instance();
}

// A missing squad counts as size 0: Init then treats it as a small squad, and OnTriggerEnter gives
// it no reward.
int SquadSize(const PlayerController* squad) {
    return squad ? squad->playerTeamHp() : 0;
}

}  // namespace

void DoorCtrl::SetObsHp(int value) {
    // Clamping lets ObsOnTrigger test for exactly 0 after a hit larger than what was left: 3 hit
    // points less 5 store 0.
    const int stored = std::max(value, 0);
    if (obsTextNum) {
        obsTextNum->SetText(std::to_string(stored));
    }
    obsHp_ = stored;
    SetActive(obstacle, obsHp_ != 0);
}

void DoorCtrl::Awake() {
    Messenger::AddListener<int, int>(GameDefine::Listener::ObsHpUpdate, this,
                                     &DoorCtrl::UpdateObsHp);
}

void DoorCtrl::OnDestroy() {
    // Event, object and method must match those given in Awake, or the messenger would keep a
    // handler for a destroyed gate.
    Messenger::RemoveListener<int, int>(GameDefine::Listener::ObsHpUpdate, this,
                                        &DoorCtrl::UpdateObsHp);
}

void DoorCtrl::Start() {
    for (const engine::Ref<engine::GameObject>& model : randomTypeObj) {
        if (!model) {
            continue;
        }
        if (auto* const bob = model->GetComponent<FloatObject>()) {
            bob->Init();
        }
    }
}

void DoorCtrl::Update() {
    if (queObj && queObj->activeSelf()) {
        engine::Transform& spin = queObj->transform();
        // Half of angle is used, so the default 180 turns the model 90 degrees a second.
        const float degrees = angle * 0.5f * engine::Time::deltaTime();
        spin.SetLocalRotation(spin.localRotation() *
                              glm::angleAxis(glm::radians(degrees), glm::vec3(0.f, 1.f, 0.f)));
    }
}

// Leaves the panel group visible, so a caller that goes on to make an obstacle has to hide it
// again, as Init does.
void DoorCtrl::ShowPanel(std::string_view addSign, int changeNum) {
    curType = std::string(addSign);
    curNum = changeNum;
    DoorLook::Show(curType, curNum, DoorLook::kBlue, addSprite, reduceSprite, doorcolor.Get(),
                   textNum.Get(), ps.Get());
    SetActive(doorGroup, true);
    SetActive(queObj, false);
}

// Ids start at 1 while the list starts at 0, so id 3 shows entry 2 and id 0 hides all the models.
void DoorCtrl::ShowWeaponModel(int id) {
    for (std::size_t k = 0; k < randomTypeObj.size(); ++k) {
        SetActive(randomTypeObj[k], static_cast<int>(k) + 1 == id);
    }
}

void DoorCtrl::SetColliderEnabled(bool enabled) {
    if (auto* const box = gameObject().GetComponent<engine::BoxCollider>()) {
        box->SetEnabled(enabled);
    }
}

void DoorCtrl::SetActive(const engine::Ref<engine::GameObject>& object, bool active) const {
    if (object) {
        object->SetActive(active);
    }
}

std::pair<bool, bool> DoorCtrl::Init(std::string_view addSign, int changeNum, int curSectionId,
                                     std::pair<bool, bool> partner, int curLevelSubIndex,
                                     int randomWp, engine::GameObject* partnerDoor) {
    if (partnerDoor) {
        nearDoor = partnerDoor;
    }
    curRoadIndex = curLevelSubIndex;
    bools = partner;
    ShowPanel(addSign, changeNum);

    const bool becameObstacle = engine::Random::Range(0, 5) == 0;
    if (!becameObstacle) {
        SetObsHp(0);
        ShowWeaponModel(0);
    } else {
        // The upper bound is exclusive, so the ids run from 1 to 6.
        curObsRandom = engine::Random::Range(1, kWeaponCount + 1);
        // For example, a factor of 0.5 in section 4 with Level + PowerLv = 10 gives 20 hit points.
        double hp = static_cast<double>(engine::Random::Range(0.4f, 1.f)) * curSectionId *
                    (GameData::Level + GameData::PowerLv);
        // When the partner is an obstacle too, this one gets a third of the hit points, so 20
        // becomes 6.67 and rounds to 7. Its weapon is drawn again until it differs from the
        // partner's, which ends because there are six ids to draw from.
        if (partner.second) {
            hp /= 3.0;
            if (randomWp != -1) {
                while (curObsRandom == randomWp) {
                    curObsRandom = engine::Random::Range(1, kWeaponCount + 1);
                }
            }
        }
        // At least 1, because 0 means there is no obstacle and ObsOnTrigger would ignore its hits.
        SetObsHp(std::max(RoundHalfToEven(hp), 1));
        const int squadSize = SquadSize(PlayerController::Instance());
        const int skillLevel = SkillManager::Instance().GetSkillLv(kObsFloorSkill);
        // A squad of up to two faces a single hit point. Larger squads get a lower limit that
        // grows with size and skill: 3 members at skill level 2 raise an obstacle of 7 to 3 * 3 =
        // 9.
        if (squadSize <= 2) {
            Analytics::AdjustEvent(kGateBalanceSmallSquad, GameData::Level);
            SetObsHp(1);
        } else if (ObsHp() < squadSize * (skillLevel + 1)) {
            SetObsHp(squadSize * (skillLevel + 1));
            Analytics::AdjustEvent(kGateBalanceRaised, GameData::Level);
        }
        ShowWeaponModel(curObsRandom);
    }
    // With this collider off, the panel's reward cannot be collected while the obstacle stands.
    SetColliderEnabled(!becameObstacle);
    SetActive(obstacle, becameObstacle);
    // ShowPanel above made the panel visible, so it has to be hidden again here.
    if (becameObstacle) {
        SetActive(doorGroup, false);
        SetActive(queObj, false);
    }
    // curType keeps the requested sign even for an obstacle, so both values can be true at once.
    return {curType == "?", becameObstacle};
}

void DoorCtrl::InitDoor(std::string_view addSign, int changeNum, int curLevelSubIndex) {
    curRoadIndex = curLevelSubIndex;
    bools = {false, false};
    ShowPanel(addSign, changeNum);
    SetColliderEnabled(true);
    SetActive(obstacle, false);
    SetActive(queObj, false);
}

void DoorCtrl::InitAddDoor(std::string_view addSign, int changeNum, int curLevelSubIndex,
                           engine::GameObject* partnerDoor) {
    // Unlike in Init, a null partner clears the link left from earlier use.
    nearDoor = partnerDoor;
    curRoadIndex = curLevelSubIndex;
    ShowPanel(addSign, changeNum);
    SetColliderEnabled(true);
    SetObsHp(0);
    ShowWeaponModel(0);
    SetActive(obstacle, false);
    SetActive(queObj, false);
}

void DoorCtrl::InitObs(int hp, int curLevelSubIndex) {
    // An obstacle made here stands alone, so no other gate may be hidden on its behalf.
    nearDoor = nullptr;
    curRoadIndex = curLevelSubIndex;
    SetObsHp(hp);
    curObsRandom = engine::Random::Range(1, kWeaponCount + 1);
    ShowWeaponModel(curObsRandom);
    SetColliderEnabled(false);
    SetActive(obstacle, true);
    SetActive(doorGroup, false);
    SetActive(queObj, false);
}

void DoorCtrl::ChangeToObs(int hp, int wpId) {
    SetObsHp(hp);
    // Forces the id into 1 to 6, the range ShowWeaponModel has models for: 0 becomes 1 and 9
    // becomes 6.
    curObsRandom = wpId < 2 ? 1 : std::min(wpId, kWeaponCount);
    ShowWeaponModel(curObsRandom);
    SetColliderEnabled(false);
    SetActive(obstacle, true);
    SetActive(doorGroup, false);
    SetActive(queObj, false);
    // The gate may have been hidden as a whole by an earlier reward or pass, so showing the
    // obstacle alone would not be enough.
    gameObject().SetActive(true);
}

void DoorCtrl::ObsOnTrigger() {
    ObsOnTrigger(1);
}

void DoorCtrl::ObsOnTrigger(int damage) {
    if (obsHp_ <= 0) {
        return;  // already broken: later hits of the same step free nothing more
    }
    SetObsHp(obsHp_ - damage);
    if (obsHp_ == 0) {
        // Runs once per obstacle, since the check at the top turns away hits after 0. With 5 hit
        // points, a hit of 3 leaves 2 and the next one breaks it.
        RandomWeaponReward();
        SetActive(obstacle, false);
        SetColliderEnabled(true);
    }
}

void DoorCtrl::RandomWeaponReward() {
    // Marks the gate as spent, so OnTriggerEnter grants nothing for it.
    curNum = -1;
    const int id = curObsRandom;
    // Without a template nothing drops, yet the gate is still hidden below.
    if (const engine::Prefab* const weapon = WeaponTemplate(id)) {
        const float side = (id == 5 || id == 6) ? kWeaponDropSideShift : 0.f;
        engine::GameObject& drop = engine::Instantiate(
            *weapon, transform().position() + glm::vec3(side, kWeaponDropHeight, 0.f),
            glm::quat(1.f, 0.f, 0.f, 0.f));
        // As a child of the road the drop scrolls along with it.
        drop.transform().SetParent(&RoadTransform(), true);
        // Set after SetParent, so this is the final scale relative to the road.
        drop.transform().SetLocalScale(glm::vec3(kWeaponDropScale));
        if (id == 6) {
            drop.transform().SetLocalEulerAngles(glm::vec3(0.f, -90.f, 0.f));
        }
        // The name carries the weapon id: PlayerOnTrigger parses it on pickup, and extra text
        // would stop the weapon change.
        drop.SetName(std::to_string(id));
        drop.SetActive(true);
    }
    gameObject().SetActive(false);
}

void DoorCtrl::RandomDoorTypeReward(int randomNum) {
    switch (randomNum) {
        case 0:
            DoorLook::SetPanel(doorcolor.Get(), addSprite, true);
            // With curNum 0 the label keeps its earlier text.
            if (textNum && curNum != 0) {
                textNum->SetText(DoorLook::Label(curType, curNum));
            }
            if (ps) {
                ps->startColor = DoorLook::kBlue;
                ps->Play();
            }
            break;
        case 1: {
            curNum = -1;
            const engine::Prefab* const treasure =
                engine::Resources::Load<engine::Prefab>("Treasure");
            // A failed load is logged, and the gate is hidden all the same.
            if (!treasure) {
                spdlog::error("DoorCtrl: template Treasure does not load: {}",
                              engine::Resources::lastError());
            } else if (engine::GameObject* const chest = PoolManager::SpawnObject(
                           treasure, transform().position() + glm::vec3(0.f, kTreasureHeight, 0.f),
                           glm::quat(1.f, 0.f, 0.f, 0.f))) {
                chest->transform().SetParent(&RoadTransform(), true);
                chest->SetActive(true);
            }
            gameObject().SetActive(false);
            break;
        }
        case 2:
            curNum = -1;
            if (PlayerController* const squad = PlayerController::Instance()) {
                // Shields do not stack: a squad that already has one keeps its value, and the gate
                // is used up anyway.
                if (squad->shieldVal <= 0) {
                    squad->shieldVal = 1;
                    if (squad->shieldObj) {
                        squad->shieldObj->SetActive(true);
                    }
                }
            } else {
                spdlog::error("DoorCtrl: no squad to give the shield to");
            }
            gameObject().SetActive(false);
            break;
        default:
            break;
    }
}

void DoorCtrl::UpdateObsHp(int index, int val) {
    // The event reaches each listening gate, so the index picks out those on this road section.
    // Gates at 0 are skipped, because a new value would bring a broken obstacle back or put one on
    // a plain gate.
    if (index == curRoadIndex && obsHp_ != 0) {
        SetObsHp(val);
    }
}

void DoorCtrl::OnTriggerEnter(engine::Collider& other) {
    // Only the leader carries this tag, so followers walking through do not apply the gate again.
    if (!other.CompareTag("Player")) {
        return;
    }
    // The partner goes first and without conditions, so the squad gets one gate of the pair even
    // when this one grants nothing.
    if (nearDoor) {
        nearDoor->SetActive(false);
    }
    PlayerController* const squad = SquadOf(&other);
    // A size above 0 also proves that squad is not null, which the call through it below relies
    // on.
    if (SquadSize(squad) > 0 && curNum != -1) {
        if (curType == "?") {
            const int skill = SkillManager::Instance().RandomGetTheSkill();
            // With no skill left to raise, the gate pays 300 gold instead and saves it at once.
            if (skill == -1) {
                GameData::AddGold(kGoldWhenAllSkillsMax);
                GameData::SaveGold();
            } else {
                Messenger::Broadcast(GameDefine::Listener::PlayerSkillLevelUp, skill);
            }
        } else {
            squad->UpdateSoldiersCountNew(curType, curNum, false, false);
            PlayPassEffect(curType, transform().position());
        }
    }
    gameObject().SetActive(false);
}

}  // namespace game
