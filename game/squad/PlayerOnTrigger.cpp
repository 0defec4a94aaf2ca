/*
 * Turns what a squad member touches into game events. OnTriggerEnter picks one branch by the other
 * object's tag and then switches off the collider or the object, so a later member does not set it
 * off again. Weapon pickups go through TakeWeapon, which reads the weapon id from the object's
 * name and broadcasts it. Hit and Kill pass straight on to characterState, which Awake looks up,
 * and do nothing while it is unset.
 */
#include "game/squad/PlayerOnTrigger.h"

#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/flow/GameManager.h"
#include "game/squad/CharacterState.h"
#include "game/squad/PlayerController.h"
#include "game/track/RoadManager.h"
#include "game/track/WeaponTool.h"

namespace game {

namespace {

constexpr int kTriggerHitHideTime = 2;

// The whole name as a decimal integer, or false.
bool ParseWeaponId(const std::string& name, int& id) {
    const char* const end = name.data() + name.size();
    // from_chars stops at the first non-digit, so comparing stop with end rejects a name such as
    // "6(Clone)", while "6" gives 6.
    const auto [stop, error] = std::from_chars(name.data(), end, id);
    return !name.empty() && error == std::errc() && stop == end;
}

void TakeWeapon(engine::GameObject& pickup) {
    // The object linked through nearObj goes away together with the pickup, so taking one removes
    // both.
    if (const WeaponTool* const tool = pickup.GetComponent<WeaponTool>(); tool && tool->nearObj) {
        tool->nearObj->SetActive(false);
    }
    pickup.SetActive(false);
    // DoorCtrl::RandomWeaponReward names its drop with the bare id. A pickup whose name is not a
    // number still vanishes, but no weapon change is sent.
    if (int id = 0; ParseWeaponId(pickup.name(), id)) {
        Messenger::Broadcast<int>(GameDefine::Listener::WeaponChange, id);
    }
}

}  // namespace

void PlayerOnTrigger::Awake() {
    if (!characterState) {
        if (const engine::Transform* const parent = transform().parent()) {
            characterState = parent->gameObject().GetComponent<CharacterState>();
        }
    }
}

void PlayerOnTrigger::OnTriggerEnter(engine::Collider& other) {
    // Also true without a characterState, so an unbound probe collects nothing.
    if (IsDie()) {
        return;
    }
    engine::GameObject& object = other.gameObject();
    if (object.CompareTag("BossTime")) {
        RoadManager::Instance().HandleBossTime();
        other.SetEnabled(false);
    } else if (object.CompareTag("ObsTime")) {
        RoadManager::Instance().HandleObsTime();
        other.SetEnabled(false);
    } else if (object.CompareTag("StopAnim")) {
        if (PlayerController* const squad = PlayerController::Instance()) {
            squad->HandleAtkAnim(false);
        }
        object.SetActive(false);
    } else if (object.CompareTag("Weapon")) {
        TakeWeapon(object);
    } else if (object.CompareTag("Money")) {
        GameManager::Instance().AddMoneyAnimation(kMoneyPickupGold, other.transform().position(),
                                                  nullptr);
        object.SetActive(false);
    }
}

void PlayerOnTrigger::Hit(int damage) {
    if (characterState) {
        characterState->Hit(damage, kTriggerHitHideTime, false);
    }
}

void PlayerOnTrigger::Kill(bool bossHit) {
    if (characterState) {
        characterState->Kill(bossHit);
    }
}

bool PlayerOnTrigger::IsDie() const {
    return !characterState || characterState->isDie();
}

}  // namespace game
