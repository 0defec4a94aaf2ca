/*
 * Loads the shield level, looks up its recharge time and applies the immediate effect of taking a
 * level. The skill only holds activeTime and timePass; its owner counts timePass down.
 */
#include "game/combat/ShieldSkill.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "game/core/SoundDefine.h"
#include "game/core/SoundSystem.h"
#include "game/core/TimerExtensions.h"
#include "game/flow/GameTable.h"
#include "game/squad/PlayerController.h"

namespace game {

namespace {

constexpr int kMaxLv = 5;
// Absorptions right after the level is taken, and for how long.
constexpr int kFreshShield = 999;
constexpr float kFreshShieldTime = 2.f;

}  // namespace

void ShieldSkill::Construct() {
    Init(tableId, saveName);
    timePass = 0.f;
    if (lv() > 0) {
        UpdateData();
    } else {
        activeTime = 0.f;
    }
}

void ShieldSkill::Init(int id, std::string_view save) {
    MakeRecord(id, "Shield", kMaxLv, save);
}

// Reads the recharge for the current level. Without a row the previous activeTime stays in force.
void ShieldSkill::UpdateData() {
    const ExcelData::Shield* const row = GameTable::tables().armData_tableObj.GetShield(lv());
    if (!row) {
        spdlog::error("ShieldSkill: no shield row for level {}; keeping a recharge of {} s", lv(),
                      activeTime);
        return;
    }
    activeTime = row->Time();
}

void ShieldSkill::LevelUp() {
    SkillBase::LevelUp();
    UpdateData();
    // A zero wait makes the next running update restart the recharge; as shieldVal is then still
    // 999, that pass adds no charge.
    timePass = 0.f;
    PlayerController* const squad = PlayerController::Instance();
    if (!squad) {
        spdlog::error("ShieldSkill: no squad to shield");
        return;
    }
    squad->shieldVal = kFreshShield;
    if (squad->shieldObj) {
        squad->shieldObj->SetActive(true);
    }
    Framework::SoundSystem::Instance().Play(SoundDefine::ShieldRf);
    // Ends the fresh shield by setting the count to 1, however many of the 999 were used.
    TimerExtensions::AttachTimer(*squad, kFreshShieldTime, [squad] { squad->shieldVal = 1; });
}

void ShieldSkill::ResetLevel() {
    SkillBase::ResetLevel();
    activeTime = 0.f;
}

}  // namespace game
