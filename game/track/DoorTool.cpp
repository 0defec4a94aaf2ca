/*
 * Sets a gate up from its layout values and applies its operation to the squad. Start maps
 * customType to a sign and hands it with customNum to InitDoor, which stores both, redraws the
 * panel through DoorLook and enables the box collider. When a collider tagged Player enters, the
 * stored pair is read back for the squad update and the gate is deactivated.
 */
#include "game/track/DoorTool.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Haptics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "game/flow/GameManager.h"
#include "game/squad/PlayerController.h"
#include "game/track/DoorPanel.h"
#include "game/track/TrackSpawn.h"

namespace game {

void DoorTool::Start() {
    switch (customType) {
        case 0:
            curType = "+";
            break;
        case 1:
            curType = "-";
            break;
        case 2:
            curType = "X";
            break;
        case 3:
            curType = "÷";
            break;
        default:
            break;
    }
    curNum = customNum;
    InitDoor(curType, curNum);
}

void DoorTool::InitDoor(std::string_view addSign, int changeNum) {
    // Start passes curType itself as addSign, so the view may point into the string being
    // assigned. Building a temporary string first keeps the characters valid during the
    // assignment.
    curType = std::string(addSign);
    curNum = changeNum;
    DoorLook::Show(curType, curNum, DoorLook::kGreen, addSprite, reduceSprite, doorcolor.Get(),
                   textNum.Get(), ps.Get());
    if (auto* const box = gameObject().GetComponent<engine::BoxCollider>()) {
        box->SetEnabled(true);
    }
}

void DoorTool::PlayEff() {
    PlayPassEffect(curType, transform().position());
}

void DoorTool::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Player")) {
        return;
    }
    // Comes before the checks below, so the partner disappears even when this gate changes
    // nothing, as with a "?" sign or a curNum of -1.
    if (nearObj) {
        nearObj->SetActive(false);
    }
    PlayerController* squad = other.gameObject().GetComponentInParent<PlayerController>();
    if (!squad) {
        // A collider without a controller among its parents still counts for the squad, through
        // the shared instance.
        squad = PlayerController::Instance();
    }
    if (!squad) {
        spdlog::error("DoorTool {}: no squad controller for the leader", gameObject().name());
    } else if (squad->playerTeamHp() > 0 && curNum != -1 && curType != "?") {
        GameManager::Instance().MoblieShake(engine::HapticType::kSuccess);
        squad->UpdateSoldiersCountNew(curType, curNum, false, false);
        PlayEff();
    }
    gameObject().SetActive(false);
}

}  // namespace game
