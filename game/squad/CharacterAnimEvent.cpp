/*
 * Decides which weapon model a squad member holds and from which muzzle its shots leave. Awake
 * subscribes to the weapon, level and reset messages and fills in missing references by name, and
 * Init ties the component to its unit. ChangeWeapon keeps curFirePos in step with the shown model.
 * When the attack animation raises its event, OnAttack hands that muzzle to the unit, which
 * creates the bullets.
 */
#include "game/squad/CharacterAnimEvent.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/data/GameData.h"
#include "game/shop/SkinManager.h"
#include "game/squad/CharacterState.h"

namespace game {

namespace {

// The first object named `name` at or below `root`, depth first.
engine::Transform* FindDeep(engine::Transform& root, std::string_view name) {
    // Names must match in full, so a search for "ShootPoint" passes over "ShootPoint_1".
    if (root.gameObject().name() == name) {
        return &root;
    }
    for (engine::Transform* const child : root.children()) {
        if (engine::Transform* const found = FindDeep(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

// A reference that is already set is kept, and a name that is not found leaves the field empty.
template <class T>
void FindIfMissing(engine::Ref<T>& field, engine::Transform& root, std::string_view name) {
    if (field) {
        return;
    }
    if (engine::Transform* const found = FindDeep(root, name)) {
        // The search yields a transform, so a GameObject field takes the object that owns it.
        if constexpr (std::is_same_v<T, engine::GameObject>) {
            field = &found->gameObject();
        } else {
            field = found;
        }
    }
}

// An empty reference is skipped, so a model may lack some of the weapons.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

}  // namespace

void CharacterAnimEvent::Awake() {
    Messenger::AddListener(GameDefine::Listener::WeaponChange, this,
                           &CharacterAnimEvent::ChangeWeapon);
    Messenger::AddListener(GameDefine::Listener::LevelUp, this, &CharacterAnimEvent::LevelUp);
    Messenger::AddListener(GameDefine::Listener::GameReset, this, &CharacterAnimEvent::GameReset);
    // Records that the listeners are in place, so that Unsubscribe removes them once and a
    // repeated call does nothing.
    subscribed_ = true;
    FindParts();
    HideWeapons();
}

void CharacterAnimEvent::OnDestroy() {
    Unsubscribe();
}

void CharacterAnimEvent::Unsubscribe() {
    if (!subscribed_) {
        return;
    }
    Messenger::RemoveListener(GameDefine::Listener::WeaponChange, this,
                              &CharacterAnimEvent::ChangeWeapon);
    Messenger::RemoveListener(GameDefine::Listener::LevelUp, this, &CharacterAnimEvent::LevelUp);
    Messenger::RemoveListener(GameDefine::Listener::GameReset, this,
                              &CharacterAnimEvent::GameReset);
    subscribed_ = false;
}

void CharacterAnimEvent::FindParts() {
    // Without a hand reference the whole model is searched.
    engine::Transform& hand = Handl ? *Handl : transform();
    FindIfMissing(weapon01, hand, "weapon01_1");
    FindIfMissing(weapon03, hand, "weapon03_1");
    FindIfMissing(weapon05, hand, "weapon05_1");
    FindIfMissing(weapon06, hand, "weapon06_1");
    FindIfMissing(firePoint01, hand, "ShootPoint_1");
    FindIfMissing(firePoint03, hand, "ShootPoint_2");
    FindIfMissing(firePoint05, hand, "ShootPoint_3");
    FindIfMissing(firePoint06, hand, "ShootPoint_4");
    FindIfMissing(firePoint, hand, "ShootPoint");
}

void CharacterAnimEvent::HideWeapons() const {
    SetShown(weapon01, false);
    SetShown(weapon03, false);
    SetShown(weapon05, false);
    SetShown(weapon06, false);
}

// ChangeWeapon ignores calls while the model is hidden, so a weapon picked in the meantime is put
// in the hand here.
void CharacterAnimEvent::OnEnable() {
    ApplyCurrentWeapon();
    // A model that was hidden comes back with its animator's parameters at their defaults.
    if (characterState) {
        characterState->UpgradeSpeedLv();
    }
}

// With no weapon chosen, the hand and the muzzle stay as they are.
void CharacterAnimEvent::ApplyCurrentWeapon() {
    const int weapon = SkinManager::Instance().curWpId;
    if (weapon != SkinManager::kNoWeapon) {
        ChangeWeapon(weapon);
    }
}

void CharacterAnimEvent::Init(CharacterState& state) {
    characterState = &state;
    if (!firePoint) {
        FindIfMissing(firePoint, Handl ? *Handl : transform(), "ShootPoint");
    }
    // The default muzzle is set before the weapon is applied; in the reverse order it would
    // overwrite the weapon's own muzzle.
    curFirePos = firePoint;
    // The flag limits this to the first binding. Later weapon changes arrive through the message
    // or OnEnable.
    if (!isBindEvent) {
        isBindEvent = true;
        ApplyCurrentWeapon();
    }
}

void CharacterAnimEvent::ChangeWeapon(int id) {
    if (!gameObject().activeInHierarchy()) {
        return;
    }
    SetShown(originWp, false);
    // weapon01 stands for the whole set: a model without it has no weapons to swap and keeps its
    // current muzzle.
    if (!weapon01) {
        return;
    }
    // All four are hidden first, so at most one of them is visible whatever was held before.
    HideWeapons();
    switch (id) {
        case 1:
            SetShown(weapon01, true);
            curFirePos = firePoint01;
            break;
        case 3:
            SetShown(weapon03, true);
            curFirePos = firePoint03;
            break;
        case 5:
            SetShown(weapon05, true);
            curFirePos = firePoint05;
            break;
        case 6:
            SetShown(weapon06, true);
            curFirePos = firePoint06;
            break;
        // These ids have no model here, so the muzzle must go back to the default or shots would
        // leave from the previous weapon's.
        case 2:
        case 4:
            curFirePos = firePoint;
            break;
        // An unknown id shows no weapon and leaves the muzzle unchanged.
        default:
            break;
    }
}

void CharacterAnimEvent::LevelUp() {
    const int weapon = SkinManager::Instance().curWpId;
    // The current weapon is applied again only on reaching level 3 or 6; other levels change
    // nothing.
    if (weapon > 0 && (GameData::PlayerLevel == 3 || GameData::PlayerLevel == 6)) {
        ChangeWeapon(weapon);
    }
}

void CharacterAnimEvent::GameReset() {
    if (!gameObject().activeInHierarchy()) {
        return;
    }
    SetShown(originWp, true);
    HideWeapons();
}

// Animation events with other names are ignored.
void CharacterAnimEvent::OnAnimationEvent(std::string_view name) {
    if (name == kAttackEvent) {
        OnAttack();
    }
}

void CharacterAnimEvent::OnAttack() {
    if (characterState) {
        // The muzzle may be empty here; OnCharacterFire then returns without a shot.
        characterState->OnCharacterFire(curFirePos.Get());
    }
}

}  // namespace game
