/*
 * Runs component-owned coroutines and recycles their frames. Start takes over the coroutine's
 * handle, stores it in an entry and resumes it at once; a co_await then records in the promise
 * what to wait for, and Tick resumes each entry whose wait is over. Coroutine code may start or
 * stop others while it runs, so entries are emptied first and erased only when no tick or resume
 * is in progress. That keeps the indexes used by Tick and Resume valid.
 */
#include "engine/tween/Coroutine.h"

#include <algorithm>
#include <cstddef>
#include <new>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

// Ends only the coroutine that threw: after the log, control goes on to the final suspend point,
// so Resume finds the handle done and destroys the frame.
void Coroutine::promise_type::unhandled_exception() {
    try {
        // Rethrowing is how the stored exception gets back its type, so that the handlers below
        // can read its message.
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        spdlog::error("coroutine stopped by an exception: {}", e.what());
    } catch (...) {
        spdlog::error("coroutine stopped by an unknown exception");
    }
}

namespace {

// Coroutine frames by size class (multiples of kFrameGrain up to kFrameClasses of them); a
// freed frame waits in its class's list for the next coroutine of that size. The lists belong
// to the thread and are handed back to the heap when it ends.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 16;

class FramePool {
public:
    FramePool() = default;
    FramePool(const FramePool&) = delete;
    FramePool& operator=(const FramePool&) = delete;
    ~FramePool() {
        for (FreeFrame*& list : lists_) {
            while (list) {
                FreeFrame* const next = list->next;
                ::operator delete(list);
                list = next;
            }
        }
    }

    // Rounds up to whole grains: 64 bytes give class 1, 65 give class 2, and 1024 give class 16,
    // the last one pooled. Classes count from 1, hence the index of sizeClass - 1 in the lists.
    static std::size_t ClassOf(std::size_t size) { return (size + kFrameGrain - 1) / kFrameGrain; }

    void* Take(std::size_t sizeClass) {
        FreeFrame*& list = lists_[sizeClass - 1];
        if (FreeFrame* const frame = list) {
            list = frame->next;
            return frame;
        }
        // Allocates the full class size, not the requested one, so the block fits any later frame
        // of the same class.
        return ::operator new(sizeClass* kFrameGrain);
    }
    void Give(void* frame, std::size_t sizeClass) {
        FreeFrame*& list = lists_[sizeClass - 1];
        // The link is written into the freed frame itself, so the list needs no memory of its own.
        // The old head is read into the new node before the head is replaced.
        list = ::new (frame) FreeFrame{list};
    }

private:
    struct FreeFrame {
        FreeFrame* next;
    };
    FreeFrame* lists_[kFrameClasses] = {};
};

thread_local FramePool framePool;

}  // namespace

void* Coroutine::promise_type::operator new(std::size_t size) {
    const std::size_t sizeClass = FramePool::ClassOf(size);
    return sizeClass <= kFrameClasses ? framePool.Take(sizeClass) : ::operator new(size);
}

// The size must lead to the same class as it did in operator new, since it alone decides between
// the pool and the heap.
void Coroutine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t sizeClass = FramePool::ClassOf(size);
    if (sizeClass <= kFrameClasses) {
        framePool.Give(frame, sizeClass);
    } else {
        ::operator delete(frame);
    }
}

namespace {
const TimeState& Clock() {
    return Runtime::Current().time();
}
}  // namespace

void NextFrame::await_suspend(Coroutine::Handle h) const noexcept {
    h.promise().wait = Coroutine::Wait::kNextFrame;
    h.promise().frame = Clock().frameCount;
}

void WaitForSeconds::await_suspend(Coroutine::Handle h) const noexcept {
    h.promise().wait = Coroutine::Wait::kScaledSeconds;
    h.promise().until = Clock().time + seconds;
}

void WaitForSecondsRealtime::await_suspend(Coroutine::Handle h) const noexcept {
    h.promise().wait = Coroutine::Wait::kRealSeconds;
    h.promise().until = Clock().unscaledTime + seconds;
}

void WaitUntil::await_suspend(Coroutine::Handle h) noexcept {
    h.promise().wait = Coroutine::Wait::kUntil;
    h.promise().predicate = std::move(predicate);
}

CoroutineScheduler::~CoroutineScheduler() {
    Clear();
}

// Handles form a stack because one coroutine can start another during its own run, so several may
// be in the middle of resuming at once.
bool CoroutineScheduler::IsResuming(Coroutine::Handle handle) const {
    return std::find(resuming_.begin(), resuming_.end(), handle) != resuming_.end();
}

void CoroutineScheduler::Kill(Entry& entry) {
    if (!entry.handle) {
        return;
    }
    // A frame that is still executing must not be destroyed. The request is noted here and Resume
    // carries it out when control comes back.
    if (IsResuming(entry.handle)) {
        entry.stopRequested = true;
        return;
    }
    entry.handle.destroy();
    entry.handle = {};
    dirty_ = true;
}

void CoroutineScheduler::Resume(std::size_t index) {
    // The handle is copied because entries_ may reallocate during the run, which would leave a
    // reference to the entry dangling. The entry is looked up again by index afterwards.
    Coroutine::Handle handle = entries_[index].handle;
    handle.promise().wait = Coroutine::Wait::kNone;
    handle.promise().predicate.Reset();
    resuming_.push_back(handle);
    handle.resume();  // may start or stop coroutines, growing entries_
    // Must come before Kill below, which would otherwise take the coroutine for a running one and
    // only set stopRequested again.
    resuming_.pop_back();
    Entry& entry = entries_[index];
    if (handle.done() || entry.stopRequested) {
        entry.stopRequested = false;
        Kill(entry);
    }
}

CoroutineScheduler::Id CoroutineScheduler::Start(Component& owner, Coroutine coroutine) {
    Coroutine::Handle handle = coroutine.Release();
    if (!handle) {
        return 0;
    }
    if (!owner.isActiveAndEnabled()) {
        spdlog::warn("coroutine not started: its owner on '{}' is inactive",
                     owner.gameObject().name());
        // Release has already taken the frame from the Coroutine object, so it has to be destroyed
        // by hand here.
        handle.destroy();
        return 0;
    }
    const Id id = nextId_++;
    entries_.push_back({id, Ref<Component>(&owner), &owner, handle, false});
    Resume(entries_.size() - 1);
    // The first run may have finished or been stopped already. Ids begin at 1, which leaves 0 free
    // to mean that nothing is running.
    return IsRunning(id) ? id : 0;
}

void CoroutineScheduler::Stop(Id id) {
    for (Entry& entry : entries_) {
        if (entry.id == id) {
            Kill(entry);
        }
    }
    Compact();
}

void CoroutineScheduler::StopAll(const Component& owner) {
    for (Entry& entry : entries_) {
        // Compares the plain address, which is not dereferenced, so the match does not depend on
        // the Ref.
        if (entry.ownerAddress == &owner) {
            Kill(entry);
        }
    }
    Compact();
}

bool CoroutineScheduler::IsRunning(Id id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [id](const Entry& e) { return e.id == id && e.handle && !e.stopRequested; });
}

std::size_t CoroutineScheduler::running() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(),
                      [](const Entry& e) { return e.handle && !e.stopRequested; }));
}

bool CoroutineScheduler::Ready(const Entry& entry) const {
    auto& promise = entry.handle.promise();
    switch (promise.wait) {
        case Coroutine::Wait::kNone:
            return true;
        case Coroutine::Wait::kNextFrame:
            // A wait begun in frame 10 is ready from frame 11 on, even if Tick reaches the entry
            // later in frame 10.
            return time_->frameCount > promise.frame;
        case Coroutine::Wait::kScaledSeconds:
            // The small margin absorbs rounding in summed frame times: ten double steps of 0.1 add
            // up to 0.9999999999999999, which would otherwise miss a wait until 1.0 by a frame.
            return time_->time + 1e-9 >= promise.until;
        case Coroutine::Wait::kRealSeconds:
            return time_->unscaledTime + 1e-9 >= promise.until;
        case Coroutine::Wait::kUntil:
            return promise.predicate();
    }
    return true;
}

void CoroutineScheduler::Tick(const TimeState& time) {
    // Waits are stamped from the current runtime's clock but checked against this one, so both
    // must tell the same time.
    time_ = &time;
    ++ticking_;
    // The count is fixed up front: coroutines started during this tick have already run to their
    // first wait and are next looked at in the following tick.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = entries_[i];
        if (!entry.handle) {
            continue;
        }
        if (!entry.owner || !entry.owner->isActiveAndEnabled()) {
            Kill(entry);
            continue;
        }
        if (Ready(entry)) {
            Resume(i);
        }
    }
    --ticking_;
    Compact();
}

void CoroutineScheduler::Compact() {
    // Erasing shifts the entries, so it waits until no loop or Resume further up the stack holds
    // an index or reference.
    if (ticking_ > 0 || !resuming_.empty() || !dirty_) {
        return;
    }
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
    dirty_ = false;
}

void CoroutineScheduler::Clear() {
    for (Entry& entry : entries_) {
        Kill(entry);
    }
    Compact();
}

CoroutineScheduler::Id StartCoroutine(Component& owner, Coroutine coroutine) {
    return owner.runtime().coroutines().Start(owner, std::move(coroutine));
}

void StopCoroutine(Component& owner, CoroutineScheduler::Id id) {
    owner.runtime().coroutines().Stop(id);
}

void StopAllCoroutines(Component& owner) {
    owner.runtime().coroutines().StopAll(owner);
}

}  // namespace engine
