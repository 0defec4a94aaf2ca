#include "engine/io/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

void RegisterPhysics(ComponentRegistry& registry) {
    registry.Register<BoxCollider>("BoxCollider")
        .Field("isTrigger", &BoxCollider::isTrigger)
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
    registry.Register<SphereCollider>("SphereCollider")
        .Field("isTrigger", &SphereCollider::isTrigger)
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
    registry.Register<CapsuleCollider>("CapsuleCollider")
        .Field("isTrigger", &CapsuleCollider::isTrigger)
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
    registry.Register<Rigidbody>("Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("velocity", &Rigidbody::velocity);
}

}  // namespace

void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterPhysics(registry);
}

}  // namespace engine
