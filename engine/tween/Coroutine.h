#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InplaceFunction.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"

namespace engine {

// A coroutine owned by a component. Write a member returning Coroutine and co_await one of the
// waits below; start it with StartCoroutine. It runs synchronously up to its first wait.
class Coroutine {
public:
    enum class Wait : std::uint8_t { kNone, kNextFrame, kScaledSeconds, kRealSeconds, kUntil };

    struct promise_type {
        Wait wait = Wait::kNone;
        double until = 0.0;
        int frame = 0;
        InplaceFunction<bool(), 48> predicate;

        Coroutine get_return_object() {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Frames come from per-size free lists, so that starting a coroutine in a warm frame
        // does not touch the heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            if (handle_) {
                handle_.destroy();
            }
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() {
        if (handle_) {
            handle_.destroy();
        }
    }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Coroutine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// Awaitables. The scheduler reads the wait from the promise when the coroutine suspends.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    InplaceFunction<bool(), 48> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Coroutine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Runs the coroutines of all components, once per frame after the timers. A coroutine stops
// when it returns, when it is stopped, or when its owner is disabled or destroyed.
class CoroutineScheduler {
public:
    using Id = std::uint64_t;

    CoroutineScheduler() = default;
    CoroutineScheduler(const CoroutineScheduler&) = delete;
    CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;
    ~CoroutineScheduler();

    // 0 when the coroutine finished during its synchronous first run (or the owner is not live).
    Id Start(Component& owner, Coroutine coroutine);
    void Stop(Id id);
    void StopAll(const Component& owner);
    bool IsRunning(Id id) const;
    std::size_t running() const;

    void Tick(const TimeState& time);
    void Clear();

private:
    struct Entry {
        Id id = 0;
        Ref<Component> owner;
        const Component* ownerAddress = nullptr;
        Coroutine::Handle handle;
        bool stopRequested = false;  // stopped from inside its own run: destroyed once it yields
    };

    bool Ready(const Entry& entry) const;
    // Runs entries_[index] to its next wait; afterwards destroys it if it finished or was stopped.
    void Resume(std::size_t index);
    void Kill(Entry& entry);
    bool IsResuming(Coroutine::Handle handle) const;
    void Compact();

    std::vector<Entry> entries_;
    std::vector<Coroutine::Handle> resuming_;
    Id nextId_ = 1;
    int ticking_ = 0;
    bool dirty_ = false;
    const TimeState* time_ = nullptr;
};

// Starts a coroutine owned by `owner` on the owner's runtime.
CoroutineScheduler::Id StartCoroutine(Component& owner, Coroutine coroutine);
void StopCoroutine(Component& owner, CoroutineScheduler::Id id);
void StopAllCoroutines(Component& owner);

}  // namespace engine
