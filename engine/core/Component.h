#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeKey.h"

namespace engine {

class Collider;
class GameObject;
class Runtime;
class Transform;

// Which frame callbacks a component type overrides; only those get called each frame.
enum CallbackFlags : std::uint8_t {
    kCallsUpdate = 1u << 0,
    kCallsFixedUpdate = 1u << 1,
    kCallsLateUpdate = 1u << 2,
};

// A behaviour attached to a game object, with the lifecycle of scene-based engines:
// Awake, OnEnable, Start (once, before the first Update), Update, FixedUpdate, LateUpdate,
// OnDisable, OnDestroy, plus trigger and animation-event callbacks.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Runtime& runtime() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return live_; }
    bool started() const { return started_; }
    bool CompareTag(std::string_view tag) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnAnimationEvent(std::string_view) {}

    // The frame callbacks type T overrides (computed where components are created).
    template <class T>
    static constexpr std::uint8_t CallbacksOf() {
        std::uint8_t flags = 0;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) {
            flags |= kCallsUpdate;
        }
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) {
            flags |= kCallsFixedUpdate;
        }
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) {
            flags |= kCallsLateUpdate;
        }
        return flags;
    }

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Runtime;

    GameObject* gameObject_ = nullptr;
    TypeKey exactType_ = nullptr;  // the key of the component's own type, null when not known
    std::uint8_t callbacks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not
    bool destroying_ = false;
    bool queuedForStart_ = false;
    std::int32_t listIndex_[3] = {-1, -1, -1};  // positions in the runtime's update lists
};

}  // namespace engine
