#include "engine/physics/Collider.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

ProxyDesc Collider::Describe() const {
    const Transform& t = transform();
    ProxyDesc desc;
    desc.shape = ScaledShape(t.lossyScale());
    desc.pose = {t.TransformPoint(center), t.rotation() * ShapeRotation()};
    desc.layer = gameObject().layer();
    desc.isTrigger = isTrigger;
    return desc;
}

Aabb Collider::bounds() const {
    const ProxyDesc desc = Describe();
    return BoundsOf(PlaceShape(SanitizedShape(desc.shape), SanitizedPose(desc.pose)));
}

void Collider::OnEnable() {
    PhysicsSystem* system = PhysicsSystem::Current();
    if (!system) {
        spdlog::error("physics: no physics system exists; the collider on '{}' has no contacts",
                      gameObject().name());
        return;
    }
    system->Add(*this);
}

void Collider::OnDisable() {
    if (system_) {
        system_->Remove(*this);
    }
}

void Collider::OnDestroy() {
    if (system_) {
        system_->Remove(*this);
    }
}

}  // namespace engine
