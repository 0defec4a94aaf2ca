#include "engine/tween/Timers.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

TimerManager::Id TimerManager::Attach(Component& owner, float duration, Action onComplete,
                                      bool useRealTime) {
    const Id id = nextId_++;
    Timer timer;
    timer.id = id;
    timer.owner = Ref<Component>(&owner);
    timer.realTime = useRealTime;
    // From this frame's clock: a timer attached before this frame's Tick (in Update) must not
    // count the frame that has already passed.
    const Runtime* const runtime = Runtime::TryCurrent();
    const double scaledNow = runtime ? runtime->time().time : scaledNow_;
    const double realNow = runtime ? runtime->time().unscaledTime : realNow_;
    timer.start = useRealTime ? realNow : scaledNow;
    timer.duration = duration;
    timer.onComplete = std::move(onComplete);
    timers_.push_back(std::move(timer));
    return id;
}

void TimerManager::Cancel(Id id) {
    for (Timer& timer : timers_) {
        if (timer.id == id && !timer.done) {
            timer.done = true;
            ++cancelled_;
            return;
        }
    }
}

void TimerManager::Tick(const TimeState& time) {
    scaledNow_ = time.time;
    realNow_ = time.unscaledTime;
    ++ticking_;
    // Timers attached by a callback wait for a later frame: only the first `count` are due now.
    const std::size_t count = timers_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Timer& timer = timers_[i];
        if (timer.done) {
            continue;
        }
        if (!timer.owner) {
            timer.done = true;
            ++cancelled_;
            continue;
        }
        const double now = timer.realTime ? realNow_ : scaledNow_;
        if (now - timer.start + 1e-9 < timer.duration) {
            continue;
        }
        timer.done = true;
        ++cancelled_;
        Action action = std::move(timers_[i].onComplete);
        action();  // may attach timers (reallocating timers_)
    }
    --ticking_;
    if (ticking_ == 0 && cancelled_ > 0) {
        std::erase_if(timers_, [](const Timer& t) { return t.done; });
        cancelled_ = 0;
    }
}

void TimerManager::Clear() {
    for (Timer& timer : timers_) {
        timer.done = true;
    }
    cancelled_ = timers_.size();
    if (ticking_ == 0) {
        timers_.clear();
        cancelled_ = 0;
    }
}

}  // namespace engine
