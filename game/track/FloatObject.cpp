/*
 * Moves an object along a sine wave on its local Y axis: Init records the centre and Update
 * offsets it while animEnable is set.
 */
#include "game/track/FloatObject.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void FloatObject::Start() {
    Init();
}

void FloatObject::Init() {
    animEnable = true;
    startPos = transform().localPosition();
}

void FloatObject::Update() {
    if (!animEnable) {
        return;
    }
    const float phase = static_cast<float>(engine::Time::time()) * floatSpeed;
    // Offsets startPos rather than the current position, so the bob does not drift.
    transform().SetLocalPosition(
        glm::vec3(startPos.x, startPos.y + std::sin(phase) * floatHeight, startPos.z));
}

}  // namespace game
