/*
 * Loads a JSON template holding a box, a rigidbody and two child colliders, instantiates it, and
 * reads the resulting physics proxies back from the world. No physics step runs in between, so the
 * expected shapes and poses must already be in place when instantiation ends. The order matters:
 * component types are registered, the template is parsed, the runtime and then the physics system
 * are created, and only then is the object made.
 */
#include "engine/physics/PhysicsComponents.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "PhysicsTestSystem.h"
#include "engine/core/Runtime.h"
#include "engine/io/ComponentRegistry.h"
#include "engine/io/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace physics_components_test {

// A template written the way content writes colliders: the proxies must be built from the
// template's fields, not from the defaults, since OnEnable runs after the fields are set.
TEST(PhysicsComponents, TemplatesSetColliderAndRigidbodyFieldsBeforeTheyJoin) {
    RegisterPhysicsComponents(ComponentRegistry::Global());
    const nlohmann::json json = nlohmann::json::parse(R"({
        "name": "Enemy",
        "layer": 9,
        "components": [
            { "type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [1, 2, 3] },
            { "type": "Rigidbody", "velocity": [0, 0, -5], "mass": 2, "isKinematic": true }
        ],
        "children": [
            { "name": "Head", "transform": { "position": [0, 2, 0] },
              "components": [ { "type": "SphereCollider", "radius": 0.25 } ] },
            { "name": "Body",
              "components": [ { "type": "CapsuleCollider", "radius": 0.4, "height": 3,
                                "direction": 2 } ] }
        ]
    })");
    std::string error;
    const std::unique_ptr<Prefab> prefab = Prefab::FromJson(json, "Test/Enemy", &error);
    ASSERT_NE(prefab, nullptr) << error;

    Runtime runtime;
    // Must exist before Instantiate, since the colliders join the current physics system as they
    // are enabled.
    test::PhysicsTestSystem testSystem;
    const PhysicsSystem& physics = testSystem.get();
    GameObject& enemy = Instantiate(*prefab, glm::vec3(0, 0, 10), glm::quat(1, 0, 0, 0));

    const BoxCollider* box = enemy.GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    const ProxyDesc* boxProxy = physics.world().Find(box->proxy());
    ASSERT_NE(boxProxy, nullptr);
    // Proxies hold half extents, so size (1, 2, 3) becomes (0.5, 1, 1.5).
    EXPECT_EQ(boxProxy->shape, Shape::Box({0.5f, 1.f, 1.5f}));
    // The spawn position (0, 0, 10) plus the collider's center (0, 1, 0).
    EXPECT_EQ(boxProxy->pose.position, glm::vec3(0, 1, 10));
    EXPECT_TRUE(boxProxy->isTrigger);
    EXPECT_EQ(boxProxy->layer, 9);

    const Rigidbody* body = enemy.GetComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->velocity, glm::vec3(0, 0, -5));
    EXPECT_EQ(body->mass, 2.f);
    EXPECT_TRUE(body->isKinematic);

    const SphereCollider* head = enemy.Find("Head")->GetComponent<SphereCollider>();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(physics.world().Find(head->proxy())->shape, Shape::Sphere(0.25f));
    // The template leaves isTrigger out for the head, so it stays solid although the box on its
    // parent is a trigger.
    EXPECT_FALSE(physics.world().Find(head->proxy())->isTrigger);

    const CapsuleCollider* capsule = enemy.Find("Body")->GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->direction, CapsuleCollider::kAlongZ);
    // Half the height less the radius: 3 / 2 - 0.4 = 1.1. The height covers the round caps, while
    // the shape stores only half of the straight part.
    EXPECT_EQ(physics.world().Find(capsule->proxy())->shape, Shape::Capsule(0.4f, 1.1f));
}

}  // namespace physics_components_test
}  // namespace engine
