/*
 * Swings a needle along a sine of unscaled time and reports its angle from rest, so it keeps
 * moving while the time scale is 0.
 */
#include "game/ui/PointerSwing.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void PointerSwing::Start() {
    originalRotation = transform().localEulerAngles().z;
}

void PointerSwing::Update() {
    if (isStopSwinging) {
        return;
    }
    // The angle is computed from the clock, not accumulated, so frame rate does not alter the
    // swing's speed.
    const float a = std::sin(static_cast<float>(engine::Time::unscaledTime()) * swingSpeed);
    const float swing = a * swingRange;
    transform().SetLocalEulerAngles(
        {0.f, 0.f, isSwingingRight ? originalRotation + swing : originalRotation - swing});
    if (std::abs(swing) >= swingRange) {
        isSwingingRight = !isSwingingRight;
    }
}

void PointerSwing::StarWing() {
    ResetR();
    isStopSwinging = false;
}

void PointerSwing::ResetR() {
    transform().SetLocalEulerAngles({0.f, 0.f, originalRotation});
}

float PointerSwing::GetAngleInterval() const {
    float z = std::fmod(transform().localEulerAngles().z, 360.f);
    // fmod keeps the sign of its input, so -30 needs the added 360 to become 330.
    if (z < 0.f) {
        z += 360.f;
    }
    return z - originalRotation;
}

}  // namespace game
