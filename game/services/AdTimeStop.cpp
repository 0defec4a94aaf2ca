#include "game/services/AdTimeStop.h"

#include <algorithm>
#include <utility>

#include "engine/core/Time.h"

namespace game {

namespace {

std::size_t Index(platform::AdFormat format) {
    return static_cast<std::size_t>(format);
}

}  // namespace

void AdTimeStop::Hold(platform::AdFormat format) {
    if (held_[Index(format)]) {
        return;
    }
    if (!Holding()) {
        savedScale_ = engine::Time::timeScale();
        engine::Time::SetTimeScale(0.f);
    }
    held_[Index(format)] = true;
}

void AdTimeStop::Release(platform::AdFormat format) {
    if (!held_[Index(format)]) {
        return;
    }
    // A scale set since the last frame (a reward closing its screen just before the ad closes)
    // is heard while the hold still stands.
    Update();
    held_[Index(format)] = false;
    if (Holding()) {
        return;
    }
    engine::Time::SetTimeScale(savedScale_);
    // A waiting step may ask for another ad: it waits its own turn.
    std::vector<std::function<void()>> due;
    due.swap(waiting_);
    for (const std::function<void()>& then : due) {
        then();
    }
}

void AdTimeStop::Update() {
    if (Holding() && engine::Time::timeScale() != 0.f) {
        savedScale_ = engine::Time::timeScale();
        engine::Time::SetTimeScale(0.f);
    }
}

bool AdTimeStop::Holds(platform::AdFormat format) const {
    return held_[Index(format)];
}

bool AdTimeStop::Holding() const {
    return std::ranges::any_of(held_, [](bool held) { return held; });
}

void AdTimeStop::AfterAds(std::function<void()> then) {
    if (Holding()) {
        waiting_.push_back(std::move(then));
    } else {
        then();
    }
}

}  // namespace game
