/*
 * Keeps a text label over a world point by projecting that point to the screen every frame, and
 * shows a health number in it on request.
 */
#include "game/squad/PlayerHpUI.h"

#include <string>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace game {

void PlayerHpUI::Awake() {
    if (!Change) {
        Change = gameObject().GetComponentInChildren<engine::Text>(true);
    }
    if (!mainCamera) {
        mainCamera = engine::Camera::main();
    }
}

void PlayerHpUI::Update() {
    if (!Change || !mainCamera) {
        return;
    }
    const glm::vec3 world = target ? target->position() + offset : targetv;
    const glm::vec3 screen = mainCamera->WorldToScreenPoint(world);
    // The projected z is dropped, so the point's distance from the camera never shifts the label's
    // z.
    Change->transform().SetPosition(glm::vec3(screen.x, screen.y, 0.f));
}

void PlayerHpUI::ShowHp(int hp) {
    if (Change) {
        Change->SetText(std::to_string(hp));
    }
}

}  // namespace game
