#pragma once

#include "engine/core/Component.h"

namespace game {

// The needle of the infinity end screen's meter: swings about its starting z angle on real time
// until stopped.
class PointerSwing final : public engine::Component {
public:
    void Start() override;
    void Update() override;

    void StopWing() { isStopSwinging = true; }
    // Back to the starting angle, swinging again.
    void StarWing();
    void ResetR();
    // The needle's z angle (0 to 360) minus its starting angle.
    float GetAngleInterval() const;

    float swingRange = 50.f;
    float swingSpeed = 2.f;
    bool isSwingingRight = true;
    bool isStopSwinging = false;
    float originalRotation = 0.f;
};

}  // namespace game
