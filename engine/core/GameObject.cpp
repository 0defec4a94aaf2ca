/*
 * Holds the parts of a game object that need the full Runtime type. Changes to the active flag or
 * the component list are stored here first and then handed to the runtime, which runs the
 * lifecycle callbacks that follow from them.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Runtime.h"

namespace engine {

GameObject::GameObject(Runtime& runtime, std::string name)
    : runtime_(&runtime), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    runtime_->Activate(*this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component, std::uint8_t callbacks,
                                    TypeKey exactType) {
    // Taken before the call because Attach takes over ownership.
    Component* raw = component.get();
    Attach(std::move(component), callbacks, exactType);
    return raw;
}

void GameObject::Attach(std::unique_ptr<Component> component, std::uint8_t callbacks,
                        TypeKey exactType) {
    Component& c = *component;
    // The back pointer and callback flags must be in place before RefreshComponent, which can run
    // Awake at once and reads the flags when enlisting.
    c.gameObject_ = this;
    c.exactType_ = exactType;
    c.callbacks_ = callbacks;
    components_.push_back(std::move(component));
    ++componentsVersion_;
    if (!constructing_) {
        runtime_->RefreshComponent(c);
    }
}

GameObject* GameObject::Find(std::string_view path) const {
    Transform* found = transform_->Find(path);
    return found ? &found->gameObject() : nullptr;
}

}  // namespace engine
