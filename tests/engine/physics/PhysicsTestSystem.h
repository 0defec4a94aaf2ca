#pragma once

#include <memory>

#include "engine/physics/PhysicsSystem.h"

namespace engine::test {

// The physics system colliders join in a test: the runtime's own when it has one, else one
// made for the test. Create it after the runtime.
class PhysicsTestSystem {
public:
    PhysicsTestSystem()
        : owned_(PhysicsSystem::Current() ? nullptr : std::make_unique<PhysicsSystem>()),
          system_(*PhysicsSystem::Current()) {}

    PhysicsSystem& get() { return system_; }

private:
    std::unique_ptr<PhysicsSystem> owned_;
    PhysicsSystem& system_;
};

}  // namespace engine::test
