#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// Weak handle to a game object or component. A handle to a destroyed object equals null.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr_(object) {
        if (object) {
            id_ = static_cast<const Object*>(object)->handleId();
        }
    }
    Ref(T& object) : Ref(&object) {}

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return ptr_ && HandleTable::IsAlive(id_) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

    void Reset() { *this = Ref(); }

    // Downcast; null when the object is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

private:
    T* ptr_ = nullptr;
    HandleTable::Id id_{};
};

}  // namespace engine
