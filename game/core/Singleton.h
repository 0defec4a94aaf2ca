#pragma once

#include <mutex>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/io/FieldDecoder.h"

namespace game {

// Base of a component with one instance, found in the loaded scenes or created as
// "(singleton) <full type name>" and kept across scene loads. A derived OnDestroy must call
// Singleton<T>::OnDestroy.
template <class T>
class Singleton : public engine::Component {
public:
    static T& Instance() {
        // Recursive: the new component's Awake may ask for the instance while it is being made.
        const std::lock_guard<std::recursive_mutex> guard(_lock);
        if (T* const alive = _instance.Get()) {
            return *alive;
        }
        engine::Runtime& runtime = engine::Runtime::Current();
        T* instance = runtime.FindObjectOfType<T>();
        if (!instance) {
            engine::GameObject& object =
                runtime.CreateGameObject("(singleton) " + engine::ReadableTypeName(typeid(T)));
            instance = object.AddComponent<T>();
            runtime.DontDestroyOnLoad(object);
        }
        _instance = instance;
        return *instance;
    }

    static bool IsDestroy() { return applicationIsQuitting; }
    // Lowers the flag that a destroyed instance raised, so that a test can start over.
    static void ResetForTests() { applicationIsQuitting = false; }

    void OnDestroy() override { applicationIsQuitting = true; }

private:
    static inline engine::Ref<T> _instance;
    static inline std::recursive_mutex _lock;
    static inline bool applicationIsQuitting = false;
};

}  // namespace game
