#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

namespace game {

// A saw that slides between two world X bounds and/or spins; squad members touching it die.
class GearTool : public engine::Component {
public:
    bool isMove = false;
    bool isRo = true;
    float speed = 2.f;
    float leftBound = -5.f;
    float rightBound = 5.f;
    // 1 or -1, along the saw's own X axis.
    int direction = 1;
    float angle = 180.f;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    // The saw's own X axis as it stands at start, so that spinning does not turn the slide.
    glm::vec3 slideAxis_{1.f, 0.f, 0.f};
};

}  // namespace game
