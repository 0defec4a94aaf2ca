/*
 * Starts a run: sets the mode, label and camera, clears the run's counts, switches the state to
 * running, works out the damage, then starts the road, the squad and the level table in that
 * order. Squad, label and camera may be missing, and their steps are then skipped.
 */
#include "game/flow/RunStart.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTable.h"
#include "game/flow/RunRecord.h"
#include "game/squad/CameraFollow.h"
#include "game/squad/PlayerController.h"
#include "game/track/RoadManager.h"

namespace game {

// The squad-size label stands just above the running squad, small enough to stay clear of the
// gates' labels (and back down after a finale's merged soldier raised it).
void ShowRunSquadLabel() {
    PlayerController* const squad = PlayerController::Instance();
    engine::Transform* const label = squad ? squad->soldierNumCanvas() : nullptr;
    if (!label) {
        return;
    }
    label->SetLocalScale(glm::vec3(PlayerController::kLabelScale));
    // Only the height changes; x and z are read back and kept.
    glm::vec3 position = label->localPosition();
    position.y = PlayerController::kLabelHeight;
    label->SetLocalPosition(position);
}

void RaiseRunCamera() {
    if (engine::Camera* camera = engine::Camera::main()) {
        if (auto* follow = camera->gameObject().GetComponent<CameraFollow>()) {
            follow->GameStart();
        }
    }
}

void StartRun(bool infinity) {
    GameManager& gm = GameManager::Instance();
    gm.isInfinity = infinity;
    ShowRunSquadLabel();
    RaiseRunCamera();
    PlayerController* const squad = PlayerController::Instance();
    RunRecord::Clear();
    gm.GameState = GameState::gameRunning;
    // With WpDmg 10, powerX2 2, PowerLv 3 and skinDmg 1 this is 10 + 2 * (6 + 1 + 1) = 26.
    GameData::TotalDmg = GameData::WpDmg + gm.powerX2 * (GameData::PowerLv * 2 + gm.skinDmg + 1);
    RoadManager::Instance().StartGame();
    if (squad) {
        squad->StartGame();
    }
    // Until this call curLevelData is whatever an earlier lookup left, or null.
    GameTable::Instance().StartGame();
}

}  // namespace game
