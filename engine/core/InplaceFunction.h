/*
 * Stores a callable in a fixed buffer and reaches it through a table of three functions made for
 * its concrete type. The pointer to that table doubles as the state: null means empty, and
 * otherwise storage_ holds a live object that must be destroyed exactly once.
 */
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

// A move-only callable stored inline (no heap), for per-frame callbacks such as timers and tweens.
// Callables larger than Capacity are rejected at compile time.
template <class Signature, std::size_t Capacity = 64>
class InplaceFunction;

template <class R, class... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
public:
    InplaceFunction() = default;
    InplaceFunction(std::nullptr_t) {}

    // Excluding InplaceFunction itself keeps this template from capturing moves and copies, which
    // would nest one wrapper inside another.
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InplaceFunction> &&
                                       std::is_invocable_r_v<R, D&, Args...>>>
    InplaceFunction(F&& f) {
        static_assert(sizeof(D) <= Capacity, "callable too large for InplaceFunction");
        static_assert(alignof(D) <= alignof(std::max_align_t), "callable over-aligned");
        new (storage_) D(std::forward<F>(f));
        ops_ = &OpsFor<D>::table;
    }

    InplaceFunction(InplaceFunction&& other) noexcept { MoveFrom(other); }
    InplaceFunction& operator=(InplaceFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    InplaceFunction(const InplaceFunction&) = delete;
    InplaceFunction& operator=(const InplaceFunction&) = delete;
    ~InplaceFunction() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }

    // The wrapper must not be empty when called. The const_cast lets a const wrapper run a
    // callable that changes its own state, such as a mutable lambda.
    R operator()(Args... args) const {
        return ops_->invoke(const_cast<unsigned char*>(storage_), std::forward<Args>(args)...);
    }

    void Reset() {
        if (ops_) {
            ops_->destroy(storage_);
            ops_ = nullptr;
        }
    }

private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*move)(void* dst, void* src);
        void (*destroy)(void*);
    };

    template <class D>
    struct OpsFor {
        static R Invoke(void* p, Args&&... args) {
            return (*static_cast<D*>(p))(std::forward<Args>(args)...);
        }
        static void Move(void* dst, void* src) {
            // Builds the target first and then ends the source object, so the source buffer is raw
            // storage afterwards.
            new (dst) D(std::move(*static_cast<D*>(src)));
            static_cast<D*>(src)->~D();
        }
        static void Destroy(void* p) { static_cast<D*>(p)->~D(); }
        static constexpr Ops table{&Invoke, &Move, &Destroy};
    };

    // Expects this wrapper to be empty already, which is why move assignment calls Reset first.
    // Clearing other.ops_ stops the source from destroying the object a second time.
    void MoveFrom(InplaceFunction& other) {
        if (other.ops_) {
            other.ops_->move(storage_, other.storage_);
            ops_ = other.ops_;
            other.ops_ = nullptr;
        }
    }

    alignas(std::max_align_t) unsigned char storage_[Capacity];
    const Ops* ops_ = nullptr;
};

using Action = InplaceFunction<void()>;

}  // namespace engine
