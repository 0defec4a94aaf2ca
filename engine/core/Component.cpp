/*
 * Forwards a component's queries to its owning game object and passes enabled changes to the
 * runtime; gameObject_ is null until the component is attached, so none of this may be called from
 * a component's constructor.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

Transform& Component::transform() const {
    return gameObject_->transform();
}

Runtime& Component::runtime() const {
    return gameObject_->runtime();
}

bool Component::CompareTag(std::string_view tag) const {
    return gameObject_->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    gameObject_->runtime().RefreshComponent(*this);
}

}  // namespace engine
