#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace game {

// The accessor shape of the long-lived managers: the held instance if it is alive, else the first
// active one in the loaded scenes, else a new object named `objectName` carrying one. Either way
// its object is kept across scene loads.
template <class T>
T& FindOrCreateInstance(engine::Ref<T>& held, std::string_view objectName) {
    if (T* const alive = held.Get()) {
        return *alive;
    }
    engine::Runtime& runtime = engine::Runtime::Current();
    T* instance = runtime.FindObjectOfType<T>();
    if (!instance) {
        engine::GameObject& object = runtime.CreateGameObject(std::string(objectName));
        // An Awake that asks for the instance finds this component through the search above.
        instance = object.AddComponent<T>();
    }
    held = instance;
    runtime.DontDestroyOnLoad(instance->gameObject());
    return *instance;
}

// For a manager's Awake: when `self` is not the accessor's instance (the copy a reloaded scene
// brings), its object is switched off at once and destroyed at the end of the frame, and true is
// returned so that the caller stops.
bool DestroyIfDuplicate(engine::Component& self, const engine::Component& instance);

}  // namespace game
