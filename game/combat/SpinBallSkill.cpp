/*
 * Passes the orbiting-ball skill's level and damage on to the squad's SpinBall.
 */
#include "game/combat/SpinBallSkill.h"

#include <spdlog/spdlog.h>

#include "game/combat/SpinBall.h"
#include "game/squad/PlayerController.h"

namespace game {

void SpinBallSkill::Construct() {
    Init(tableId, saveName);
}

void SpinBallSkill::LevelUp() {
    SkillBase::LevelUp();
    // Read after the base step, so Init receives the record as that step left it; without a record
    // nothing is passed on.
    const SkillData* const data = skillData();
    if (!data) {
        return;
    }
    PlayerController* const squad = PlayerController::Instance();
    SpinBall* const balls = squad ? squad->spinBall.Get() : nullptr;
    if (!balls) {
        spdlog::error("SpinBallSkill: the squad has no orbiting balls to raise");
        return;
    }
    balls->Init(data->baseDamage, speed, data->lv);
}

void SpinBallSkill::ResetLevel() {
    SkillBase::ResetLevel();
    count = 0;
    speed = 0.f;
}

}  // namespace game
