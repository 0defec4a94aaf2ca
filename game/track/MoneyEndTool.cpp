/*
 * Ends the level when a bullet reaches the wall. OnTriggerEnter passes each bullet to OnHit, which
 * bounces and shakes every time but lets only the first hit past m_isHit to end the road, stop the
 * run animation and start the timer. Payout runs when that timer fires, adds the gold and declares
 * the win.
 */
#include "game/track/MoneyEndTool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Haptics.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/TimerExtensions.h"
#include "game/flow/GameManager.h"
#include "game/squad/PlayerController.h"
#include "game/track/RoadManager.h"
#include "game/track/TrackSpawn.h"

namespace game {

void MoneyEndTool::OnEnable() {
    m_isHit = false;
}

void MoneyEndTool::Start() {
    // Read before any bounce has changed the scale, since Build takes it as the size to return to.
    originalScale = transform().localScale();
    beAttackedTweener.Build(transform(), originalScale, hitScale, hitDuration);
}

void MoneyEndTool::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag("Bullet")) {
        OnHit();
        ReleaseBullet(other);
    }
}

void MoneyEndTool::OnHit() {
    beAttackedTweener.Restart();
    GameManager::Instance().MoblieShake(engine::HapticType::kSuccess);
    if (m_isHit) {
        return;
    }
    m_isHit = true;
    RoadManager::Instance().isEnd = true;
    if (PlayerController* const squad = PlayerController::Instance()) {
        squad->StopRunAnim();
    }
    if (ps) {
        ps->Play();
    }
    TimerExtensions::AttachTimer(*this, kPayoutDelay, [this] { Payout(); });
}

void MoneyEndTool::Payout() {
    GameManager& run = GameManager::Instance();
    // Two parts of 150 make a payout of 300.
    run.AddMoneyAnimation(kPayoutPart, glm::vec3(0.f), nullptr);
    run.AddMoneyAnimation(kPayoutPart, glm::vec3(0.f), nullptr);
    run.GameWinHandle();
    gameObject().SetActive(false);
}

}  // namespace game
