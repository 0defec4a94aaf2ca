/*
 * Runs a coin in two modes, chosen by whether player is set: spinning in place or flying towards
 * that object. SetMove switches between them and restores the rotation saved by Awake, which
 * undoes the spin so far. The flight advances only while the game is running; the spin does not
 * check.
 */
#include "game/track/Coin.h"

#include <algorithm>
#include <cstring>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/flow/GameManager.h"

namespace game {

void Coin::Awake() {
    originRotate = transform().localRotation();
}

void Coin::SetMove(engine::GameObject* target) {
    transform().SetLocalRotation(originRotate);
    player = target;
}

void Coin::Update() {
    engine::Transform& self = transform();
    const float dt = engine::Time::deltaTime();
    if (engine::GameObject* const target = player.Get()) {
        if (GameManager::Instance().GameState != GameState::gameRunning) {
            return;
        }
        const glm::vec3 offset = target->transform().position() - self.position();
        const float distance = glm::length(offset);
        // At distance 0 the division below would yield NaN and spoil the coin's position.
        if (distance > 0.f) {
            // World-space flight, capped so that the coin lands on the target instead of
            // overshooting it.
            const float step = std::min(kFlySpeed * dt, distance);
            // With dt 0.02 the step is 25 * 0.02 = 0.5 units; with only 0.3 left it is 0.3.
            self.Translate(offset / distance * step);
        }
        return;
    }
    // Multiplying on the right turns the coin about its own y axis: 180 degrees a second at dt
    // 0.02 adds 3.6 degrees.
    self.SetLocalRotation(self.localRotation() * SpinStep(angle * dt));
}

glm::quat Coin::SpinStep(float degrees) {
    // spinKnown_ forces the first calculation. Bits differ between 0 and -0, which costs no more
    // than an extra calculation.
    if (!spinKnown_ || std::memcmp(&degrees, &spinDegrees_, sizeof degrees) != 0) {
        spinStep_ = glm::angleAxis(glm::radians(degrees), glm::vec3(0.f, 1.f, 0.f));
        spinDegrees_ = degrees;
        spinKnown_ = true;
    }
    return spinStep_;
}

}  // namespace game
