#pragma once

#include <cstring>

#include <glm/vec3.hpp>

#include "engine/core/Transform.h"

namespace game {

// The move along the world's axes of one step of a flight along an object's own axes: its own
// direction × speed × step length, turned by the object's world rotation. Worked out again only
// when the direction, the speed, the step length or the object's turn changes; while they hold
// it is the same product, to the bit. Inline: every straight shot asks each step.
class FlightStep {
public:
    const glm::vec3& Of(const engine::Transform& transform, const glm::vec3& dir, float speed,
                        float dt) {
        transform.localToWorldMatrix();  // brings the turn version up to date
        const Key key{dir, speed, dt};
        // Compared bit for bit: a zero of the other sign or a NaN makes a new step.
        if (!known_ || turn_ != transform.turnVersion() ||
            std::memcmp(&key, &key_, sizeof key) != 0) {
            world_ = transform.TransformDirection(dir * speed * dt);
            key_ = key;
            turn_ = transform.turnVersion();
            known_ = true;
        }
        return world_;
    }

private:
    struct Key {
        glm::vec3 dir{0.f};
        float speed = 0.f;
        float dt = 0.f;
    };

    Key key_;
    unsigned turn_ = 0;
    bool known_ = false;
    glm::vec3 world_{0.f};
};

}  // namespace game
