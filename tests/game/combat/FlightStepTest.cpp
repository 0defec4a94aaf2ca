/*
 * Checks that a step kept by FlightStep equals one worked out anew, bit for bit, after any of the
 * listed changes to its inputs. A case works out a step once, alters the object, its parent or the
 * flight values, then asks the same FlightStep again. The expected value comes straight from the
 * transform, so a stale kept value shows up as a difference.
 */
#include "game/combat/FlightStep.h"

#include <cstring>
#include <functional>
#include <limits>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace game {
namespace flight_step_test {

struct Flight {
    glm::vec3 dir{0.f, 0.f, 1.f};
    float speed = 12.f;
    float dt = 1.f / 60.f;
};

// Holds references, so a case's change reaches the very transforms and flight values that the test
// passes to the second call.
struct Parts {
    engine::Transform& parent;
    engine::Transform& self;
    Flight& flight;
};

struct StepCase {
    const char* name;
    std::function<void(Parts&)> change;
};

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.f, 1.f, 0.f));
}

const StepCase kCases[] = {
    {"nothing changes", [](Parts&) {}},
    {"the object moves",
     [](Parts& p) {
         p.self.SetPosition({3.f, 1.f, 7.f});
     }},
    {"the parent moves",
     [](Parts& p) {
         p.parent.SetPosition({-2.f, 0.f, 40.f});
     }},
    {"the object turns", [](Parts& p) { p.self.SetLocalRotation(Yaw(33.f)); }},
    {"the object is turned in the world", [](Parts& p) { p.self.SetRotation(Yaw(-71.f)); }},
    {"the parent turns", [](Parts& p) { p.parent.SetLocalRotation(Yaw(90.f)); }},
    {"the object turns back to where it was",
     [](Parts& p) {
         p.self.SetLocalRotation(Yaw(10.f));
         // Asks for the matrix while the object stands at 10 degrees, so the return to 25 comes
         // after the passing pose has been used.
         p.self.localToWorldMatrix();
         p.self.SetLocalRotation(Yaw(25.f));
     }},
    {"the direction changes",
     [](Parts& p) {
         p.flight.dir = {0.6f, 0.f, 0.8f};
     }},
    {"the direction's zero changes sign", [](Parts& p) { p.flight.dir.x = -0.f; }},
    {"the speed changes", [](Parts& p) { p.flight.speed = 30.f; }},
    {"the speed becomes NaN",
     [](Parts& p) { p.flight.speed = std::numeric_limits<float>::quiet_NaN(); }},
    {"the step length changes", [](Parts& p) { p.flight.dt = 1.f / 30.f; }},
    {"the flight stops", [](Parts& p) { p.flight.dir = glm::vec3(0.f); }},
};

// Compares bytes because == would get two cases wrong: it calls 0 and -0 equal, and a NaN unequal
// to itself.
bool SameBits(const glm::vec3& a, const glm::vec3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(FlightStepTest, EveryChangeGivesTheFreshStepToTheBit) {
    for (const StepCase& c : kCases) {
        engine::Runtime runtime;
        engine::Transform& parent = runtime.CreateGameObject("road").transform();
        engine::GameObject& object = runtime.CreateGameObject("bullet");
        engine::Transform& self = object.transform();
        self.SetParent(&parent);
        parent.SetLocalRotation(Yaw(5.f));
        self.SetLocalRotation(Yaw(25.f));
        Flight flight;
        FlightStep step;
        step.Of(self, flight.dir, flight.speed, flight.dt);  // worked out once before the change

        Parts parts{parent, self, flight};
        c.change(parts);
        // Multiplies direction, speed and step length from left to right; float products can
        // differ in their last bit when grouped otherwise, and the comparison allows no
        // difference.
        const glm::vec3 fresh = self.TransformDirection(flight.dir * flight.speed * flight.dt);
        const glm::vec3 kept = step.Of(self, flight.dir, flight.speed, flight.dt);
        EXPECT_TRUE(SameBits(kept, fresh))
            << c.name << ": (" << kept.x << "," << kept.y << "," << kept.z << ") against ("
            << fresh.x << "," << fresh.y << "," << fresh.z << ")";
    }
}

}  // namespace flight_step_test
}  // namespace game
