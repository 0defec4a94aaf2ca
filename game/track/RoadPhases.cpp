/*
 * Runs the opening of a boss phase as a coroutine: the camera moves to its finale pose while the
 * squad is stopped, lined up and set attacking, with waits between the steps. The pose values are
 * read from the RoadManager instance at the moment the tweens start.
 */
#include "game/track/RoadPhases.h"

#include <utility>

#include "engine/core/Camera.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenCreators.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/squad/PlayerController.h"
#include "game/track/RoadManager.h"

namespace game {

void TweenCameraToFinale() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        return;
    }
    const RoadManager& road = RoadManager::Instance();
    engine::DoRotate(camera->transform(), road.finaleCameraEuler, 1.f)
        .SetEase(engine::Ease::OutCubic);
    engine::DoMoveZ(camera->transform(), road.finaleCameraZ, 1.f).SetEase(engine::Ease::OutCubic);
    if (road.finaleCameraSetsHeight) {
        engine::DoMoveY(camera->transform(), road.finaleCameraHeight, 1.f)
            .SetEase(engine::Ease::OutCubic);
    }
}

// The waits add up to 0.9 + 1.2 + 0.2 = 2.3 s before atEnd. The squad instance is looked up anew
// after each one, because it may be null by the time the coroutine resumes.
engine::Coroutine BossTimeSequence(engine::Action atEnd) {
    if (PlayerController* squad = PlayerController::Instance()) {
        squad->StopRunAnim();
    }
    TweenCameraToFinale();
    // The camera tweens last 1 s, so the line forms while they still have about 0.1 s to run.
    co_await engine::WaitForSeconds{0.9f};
    if (PlayerController* squad = PlayerController::Instance()) {
        squad->DisableController();
        squad->BossTimeSort();
    }
    co_await engine::WaitForSeconds{1.2f};
    if (PlayerController* squad = PlayerController::Instance()) {
        squad->StopRunAnim();
    }
    co_await engine::WaitForSeconds{0.2f};
    if (PlayerController* squad = PlayerController::Instance()) {
        squad->HandleAtkAnim(true);
    }
    Messenger::Broadcast(GameDefine::Listener::BossHpRefresh);
    Messenger::Broadcast(GameDefine::Listener::BossTimeEnd);
    if (PlayerController* squad = PlayerController::Instance()) {
        squad->HandleAtkAnim(true);
    }
    if (atEnd) {
        atEnd();
    }
}

}  // namespace game
