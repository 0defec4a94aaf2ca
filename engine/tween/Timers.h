#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InplaceFunction.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"

namespace engine {

// One-shot delayed actions owned by a component: each fires once, in attach order, in the first
// frame whose elapsed time (scaled, or real) reaches its duration; a timer whose owner has been
// destroyed never fires.
class TimerManager {
public:
    using Id = std::uint64_t;

    // Room for twice the timers the busiest boss fight keeps waiting at once (its hit effects
    // alone pass 256), so a fight never grows the list.
    static constexpr std::size_t kInitialRoom = 1024;

    TimerManager() { timers_.reserve(kInitialRoom); }

    Id Attach(Component& owner, float duration, Action onComplete, bool useRealTime = false);
    void Cancel(Id id);
    // Number of timers waiting to fire.
    std::size_t pending() const { return timers_.size() - cancelled_; }

    void Tick(const TimeState& time);
    void Clear();

private:
    struct Timer {
        Id id = 0;
        Ref<Component> owner;
        double start = 0.0;
        double duration = 0.0;
        bool realTime = false;
        bool done = false;
        Action onComplete;
    };

    std::vector<Timer> timers_;
    std::size_t cancelled_ = 0;
    Id nextId_ = 1;
    double scaledNow_ = 0.0;
    double realNow_ = 0.0;
    int ticking_ = 0;
};

}  // namespace engine
