#pragma once

#include <array>
#include <cstring>
#include <tuple>
#include <type_traits>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace game::CallBackDelegate {

// A member function bound to its object, with the argument types erased so that listeners of
// every signature can share one table. Two bound methods are equal when they name the same
// object and the same method, however often the pair is rebuilt.
class BoundMethod {
public:
    template <class C, class... Args>
    BoundMethod(C* target, void (C::*method)(Args...))
        : target_(target), thunk_(&Call<C, Args...>) {
        static_assert(sizeof(method) <= sizeof(method_), "unexpected member pointer size");
        std::memcpy(method_.data(), &method, sizeof(method));
        if constexpr (std::is_base_of_v<engine::Object, C>) {
            handle_ = static_cast<const engine::Object*>(target)->handleId();
            tracked_ = true;
        }
    }

    // False once the target, an engine object, has been destroyed: it must not be called.
    bool targetAlive() const { return !tracked_ || engine::HandleTable::IsAlive(handle_); }

    // `arguments` is the std::tuple of the method's argument types.
    void Invoke(const void* arguments) const { thunk_(*this, arguments); }

    friend bool operator==(const BoundMethod& a, const BoundMethod& b) {
        return a.target_ == b.target_ && a.thunk_ == b.thunk_ && a.method_ == b.method_;
    }

private:
    using Thunk = void (*)(const BoundMethod&, const void*);

    template <class C, class... Args>
    static void Call(const BoundMethod& self, const void* arguments) {
        void (C::*method)(Args...);
        std::memcpy(&method, self.method_.data(), sizeof(method));
        C* const target = static_cast<C*>(self.target_);
        std::apply([&](const Args&... args) { (target->*method)(args...); },
                   *static_cast<const std::tuple<Args...>*>(arguments));
    }

    void* target_;
    std::array<unsigned char, 2 * sizeof(void*)> method_{};
    Thunk thunk_;
    engine::HandleTable::Id handle_{};
    bool tracked_ = false;
};

// A listener taking Args by value: an (object, method) pair.
template <class... Args>
class Delegate {
public:
    static_assert((!std::is_reference_v<Args> && ...), "listener arguments are taken by value");

    template <class C>
    Delegate(std::type_identity_t<C>* target, void (C::*method)(Args...))
        : bound_(target, method) {}

    const BoundMethod& bound() const { return bound_; }
    friend bool operator==(const Delegate& a, const Delegate& b) { return a.bound_ == b.bound_; }

private:
    BoundMethod bound_;
};

using Callback = Delegate<>;
template <class T>
using Callback1 = Delegate<T>;
template <class T, class U>
using Callback2 = Delegate<T, U>;
template <class T, class U, class V>
using Callback3 = Delegate<T, U, V>;

}  // namespace game::CallBackDelegate
