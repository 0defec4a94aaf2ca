/*
 * Holds the attack trigger, skin id, weapon id and bullet name that the soldiers use, and changes
 * them on messages. A selected skin sets the first stage of the look, a weapon then sets the
 * attack and damage figures, and LevelUp moves the look to a later stage only while no weapon is
 * held. ChangeWp and LevelUp also tell the squad, if there is one, to refresh its animations;
 * ChangeSkinAnim only updates the stored state. Init returns the look to its defaults.
 */
#include "game/shop/SkinManager.h"

#include <array>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/core/SceneInstance.h"
#include "game/core/SoundDefine.h"
#include "game/core/SoundSystem.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTable.h"
#include "game/squad/PlayerController.h"

namespace game {

namespace {

constexpr std::string_view kArrow = "Arrow";
constexpr std::string_view kShoot = "Shoot";
constexpr std::string_view kThrow = "Throw";

// The throw plays the obstacle-hit clip.
constexpr int kThrowSound = SoundDefine::ObsHit;

// One row per weapon: whether it shoots or throws, the value for GameData::WpDmg, and the value
// for the run's playerShootAtkSpeed.
struct WeaponLook {
    bool shoots;
    int wpDmg;
    float atkSpeedBonus;
};

// Weapons 1 to 6.
constexpr std::array<WeaponLook, 6> kWeapons = {{
    {true, 1, 0.f},
    {false, 2, 0.f},
    {true, 2, 0.45f},
    {false, 3, 0.f},
    {true, 5, 0.f},
    {true, 5, 0.45f},
}};

// Player levels at which the skin's look moves to its next stage.
constexpr int kStage1Level = 3;
constexpr int kStage2Level = 6;

// Skins per shop tab (type 0, 1, 2) and the table id of each tab's first skin.
constexpr std::array<int, 3> kSkinsOfType = {2, 3, 3};
// Each entry is the previous one plus that tab's skin count: 1, 1 + 2 = 3, 3 + 3 = 6. A change to
// kSkinsOfType has to be carried through here, and also into SkinRewardPanel::OnEnter, which
// repeats these ids.
constexpr std::array<int, 3> kFirstIdOfType = {1, 3, 6};

}  // namespace

// Reverses AnimHash by hashing the three known names and comparing. The returned view points at
// constant text, so it stays valid for the whole program.
std::string_view SkinManager::TriggerName(int animHash) {
    for (const std::string_view name : {kArrow, kShoot, kThrow}) {
        if (AnimHash(name) == animHash) {
            return name;
        }
    }
    spdlog::error("SkinManager: {} is not the hash of an attack trigger", animHash);
    return {};
}

SkinManager& SkinManager::Instance() {
    return FindOrCreateInstance(_instance, "SkinManager");
}

void SkinManager::Awake() {
    // An instance other than the one Instance() returns is a duplicate. Listeners are added only
    // in Start, not here.
    if (&Instance() != this) {
        DestroyIfDuplicate(*this, Instance());
    }
}

void SkinManager::Start() {
    Messenger::AddListener<int>(GameDefine::Listener::WeaponChange, this, &SkinManager::ChangeWp);
    Messenger::AddListener<int, int, bool>(GameDefine::Listener::SkinSelect, this,
                                           &SkinManager::ChangeSkinAnim);
    Messenger::AddListener(GameDefine::Listener::LevelUp, this, &SkinManager::LevelUp);
    listening_ = true;
    // The hashes are set before Init, which copies throwAnim into the current attack.
    arrowAnim = AnimHash(kArrow);
    shootAnim = AnimHash(kShoot);
    throwAnim = AnimHash(kThrow);
    Init();
}

void SkinManager::OnDestroy() {
    // An instance destroyed before its Start has registered nothing.
    if (!listening_) {
        return;
    }
    Messenger::RemoveListener<int>(GameDefine::Listener::WeaponChange, this,
                                   &SkinManager::ChangeWp);
    Messenger::RemoveListener<int, int, bool>(GameDefine::Listener::SkinSelect, this,
                                              &SkinManager::ChangeSkinAnim);
    Messenger::RemoveListener(GameDefine::Listener::LevelUp, this, &SkinManager::LevelUp);
}

void SkinManager::Init() {
    curSoldierAtkAnimInt = throwAnim;
    curSkinId = 1;
    curWpId = kNoWeapon;
    curBulletName = kDefaultBullet;
}

void SkinManager::ChangeWp(int id) {
    GameManager& run = GameManager::Instance();
    // Ids count from 1 and the array from 0, so weapon 3 reads row 2: it shoots, with damage 2 and
    // bonus 0.45. Any other id resets the attack and the speed bonus but leaves WpDmg as it was.
    if (id >= 1 && id <= static_cast<int>(kWeapons.size())) {
        const WeaponLook& weapon = kWeapons[static_cast<std::size_t>(id - 1)];
        curSoldierAtkAnimInt = weapon.shoots ? shootAnim : throwAnim;
        GameData::WpDmg = weapon.wpDmg;
        run.playerShootAtkSpeed = weapon.atkSpeedBonus;
    } else {
        spdlog::warn("SkinManager: weapon id {} is not 1 to 6; the soldiers throw", id);
        curSoldierAtkAnimInt = throwAnim;
        run.playerShootAtkSpeed = 0.f;
    }
    curWpId = id;
    if (PlayerController* const squad = PlayerController::Instance()) {
        squad->RefreshAtkAnim(curSoldierAtkAnimInt, false);
        squad->WeaponChangeEff();
    }
    // This runs after WpDmg is updated. With WpDmg 2, powerX2 1, skinDmg 3 and PowerLv 2 it gives
    // 2 + 1 * (3 + 4 + 1) = 10; powerX2 multiplies the skin and power part, not the weapon.
    GameData::TotalDmg = GameData::WpDmg + run.powerX2 * (run.skinDmg + 2 * GameData::PowerLv + 1);
}

void SkinManager::ChangeSkinAnim(int type, int index, bool isOwn) {
    if (!isOwn) {
        return;
    }
    // The range check protects both array reads and keeps an id from running into the next tab:
    // (0, 2) would otherwise become id 3, which is skin (1, 0).
    if (type < 0 || type >= static_cast<int>(kSkinsOfType.size()) || index < 0 ||
        index >= kSkinsOfType[static_cast<std::size_t>(type)]) {
        spdlog::error("SkinManager: no skin ({}, {}); the look stays", type, index);
        return;
    }
    // Skin (2, 1) becomes 6 + 1 = 7.
    curSkinId = kFirstIdOfType[static_cast<std::size_t>(type)] + index;
    switch (type) {
        case 2:
            curSoldierAtkAnimInt = index == 0 ? throwAnim : shootAnim;
            break;
        case 1:
            curSoldierAtkAnimInt = index == 0 ? shootAnim : throwAnim;
            break;
        default:
            curSoldierAtkAnimInt = throwAnim;
            break;
    }
    // Entry 0 is the bullet of the first stage; LevelUp reads entries 1 and 2. A missing row or an
    // empty entry keeps the previous bullet name.
    SetTheBullet(0);
}

void SkinManager::SetTheBullet(int index) {
    const ExcelData::Skin* const row = GameTable::tables().skin_tableObj.GetSkin(curSkinId);
    if (!row) {
        return;
    }
    const std::string_view bullet = row->WpBulletAt(index);
    if (bullet.empty()) {
        spdlog::error("SkinManager: skin {} has no bullet entry {}", curSkinId, index);
        return;
    }
    curBulletName = bullet;
}

void SkinManager::LevelUp() {
    int stage = 0;
    // The levels are compared for equality, so the look changes on reaching 3 or 6 and not at the
    // levels between or beyond.
    if (GameData::PlayerLevel == kStage1Level) {
        stage = 1;
    } else if (GameData::PlayerLevel == kStage2Level) {
        stage = 2;
    } else {
        return;
    }
    // A picked-up weapon has set the attack already, and the skin's stage must not replace it.
    if (curWpId != kNoWeapon) {
        return;
    }
    const ExcelData::Skin* const row = GameTable::tables().skin_tableObj.GetSkin(curSkinId);
    if (!row) {
        return;
    }
    const std::string_view anim = row->AnimAt(stage);
    // The table spells these names in lower case, unlike the triggers. An unknown name keeps the
    // current attack, and the bullet is still updated.
    if (anim == "throw") {
        curSoldierAtkAnimInt = throwAnim;
    } else if (anim == "shoot") {
        curSoldierAtkAnimInt = shootAnim;
    } else if (anim == "arrow") {
        curSoldierAtkAnimInt = arrowAnim;
    }
    const std::string_view bullet = row->WpBulletAt(stage);
    if (bullet.empty()) {
        spdlog::error("SkinManager: skin {} has no bullet entry {}", curSkinId, stage);
    } else {
        curBulletName = bullet;
    }
    if (PlayerController* const squad = PlayerController::Instance()) {
        squad->HandleAtkAnim(true);
    }
}

bool SkinManager::IsShoot(bool /*isPlayer*/) const {
    return curSoldierAtkAnimInt == shootAnim;
}

void SkinManager::PlayThrowSound() const {
    if (curSoldierAtkAnimInt == throwAnim) {
        Framework::SoundSystem::Instance().Play(kThrowSound);
    }
}

}  // namespace game
