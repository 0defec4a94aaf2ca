/*
 * Moves the run camera in two stages. GameStart tweens it up to its run height, tilt and field of
 * view. LateUpdate then steps it toward a point at a fixed offset from the target's Z, but only
 * while the state is gameRunning, so in other states nothing here overrides its position.
 */
#include "game/squad/CameraFollow.h"

#include <glm/geometric.hpp>

#include "engine/core/Camera.h"
#include "engine/core/CameraTweens.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenCreators.h"
#include "game/flow/GameManager.h"
#include "game/squad/PlayerController.h"

namespace game {

// A target set beforehand wins. Without a target or a squad, LateUpdate does nothing.
void CameraFollow::Start() {
    if (!target) {
        if (PlayerController* const squad = PlayerController::Instance()) {
            target = &squad->transform();
        }
    }
}

void CameraFollow::GameStart() {
    engine::DoMoveY(transform(), offset.y, kRiseTime).SetEase(engine::Ease::OutCubic);
    engine::DoRotate(transform(), rot, kRiseTime).SetEase(engine::Ease::OutCubic);
    if (engine::Camera* const camera = engine::Camera::main()) {
        engine::DoFieldOfView(*camera, riseFieldOfView, kRiseTime).SetEase(engine::Ease::OutCubic);
    }
}

void CameraFollow::LateUpdate() {
    const GameManager& gm = GameManager::Instance();
    if (gm.GameState != GameState::gameRunning || !target) {
        return;
    }
    // Only the squad's Z is followed, never its sideways X.
    const glm::vec3 goal(offset.x, offset.y, target->position().z + offset.z);
    const glm::vec3 here = transform().position();
    const glm::vec3 toGoal = goal - here;
    const float distance = glm::length(toGoal);
    // The step is limited by the run speed: at speed 10, a 0.02 s frame allows 0.2 units.
    const float maxStep = static_cast<float>(gm.fowardSpeed) * engine::Time::deltaTime();
    // Within one step the goal is taken exactly, which prevents overshoot and keeps a zero
    // distance out of the division below.
    if (distance <= maxStep || distance <= 0.f) {
        transform().SetPosition(goal);
    } else {
        transform().SetPosition(here + toGoal * (maxStep / distance));
    }
}

}  // namespace game
