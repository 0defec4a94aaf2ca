/*
 * Spins a ring of balls around the squad and hits enemies that enter its trigger. Init shows a
 * ball and has RefreshPos spread the ring, after which LateUpdate turns this object and keeps it
 * with the squad. Start hides every ball, so it has to run before the first Init; until that Init,
 * LateUpdate does nothing.
 */
#include "game/combat/SpinBall.h"

#include <cmath>
#include <numbers>

#include <spdlog/spdlog.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/flow/GameManager.h"
#include "game/squad/CharacterState.h"
#include "game/squad/PlayerController.h"

namespace game {

namespace {
constexpr float kTwoPi = 2.f * std::numbers::pi_v<float>;
constexpr int kHideTime = 2;
}  // namespace

void SpinBall::Start() {
    for (const engine::Ref<engine::GameObject>& ball : Balls) {
        if (ball) {
            ball->SetActive(false);
        }
    }
    circumference = radius * kTwoPi;
}

// The first accepted call shows ball 0 whatever the level; later calls show ball skillLv - 1, so
// level 3 shows index 2. An index past the end of Balls shows nothing.
void SpinBall::Init(float damage_, float speed_, int skillLv) {
    if (skillLv < 1) {
        spdlog::error("skillLv==0");
        return;
    }
    const auto show = [this](std::size_t index) {
        if (index < Balls.size() && Balls[index]) {
            Balls[index]->SetActive(true);
        }
    };
    if (!_initialized) {
        damage = damage_;
        speed = speed_;
        _initialized = true;
        if (PlayerController* const squad = PlayerController::Instance()) {
            target = &squad->transform();
        }
        show(0);
    } else {
        show(static_cast<std::size_t>(skillLv - 1));
    }
    RefreshPos(skillLv);
}

void SpinBall::RefreshPos(int skillLv) {
    if (skillLv < 1) {
        spdlog::error("SpinBall: cannot spread {} balls", skillLv);
        return;
    }
    // At level 4 the step is a quarter turn, which puts ball 1 at +radius on z. The step follows
    // the level even when Balls is shorter, so the ring then has a gap.
    angleInterval = kTwoPi / static_cast<float>(skillLv);
    const glm::vec3 centre = center ? center->position() : transform().position();
    const std::size_t count = std::min(Balls.size(), static_cast<std::size_t>(skillLv));
    for (std::size_t i = 0; i < count; ++i) {
        if (!Balls[i]) {
            continue;
        }
        const float angle = static_cast<float>(i) * angleInterval;
        Balls[i]->transform().SetPosition(
            centre + glm::vec3(radius * std::cos(angle), 0.f, radius * std::sin(angle)));
    }
}

void SpinBall::LateUpdate() {
    if (!_initialized || GameManager::Instance().GameState == GameState::gameOver) {
        return;
    }
    engine::Transform& self = transform();
    // Speed 5 gives 1000 degrees a second, or 20 degrees in a 0.02 s frame.
    const float degrees = speed * kDegreesPerSpeed * engine::Time::deltaTime();
    self.SetLocalRotation(self.localRotation() *
                          glm::angleAxis(glm::radians(degrees), glm::vec3(0.f, 1.f, 0.f)));
    if (target) {
        const glm::vec3 followed = target->position();
        // Only x and z follow the squad; the height stays this object's own.
        self.SetPosition({followed.x, self.position().y, followed.z - kBehindTarget});
    }
}

void SpinBall::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Enemy")) {
        return;
    }
    CharacterState* const unit = other.gameObject().GetComponentInParent<CharacterState>();
    if (unit && !unit->isDie()) {
        unit->Hit(static_cast<int>(damage), kHideTime, false);
    }
}

}  // namespace game
