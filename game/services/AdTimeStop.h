#pragma once

#include <array>
#include <functional>
#include <vector>

#include "platform/ads/AdNetwork.h"

namespace game {

// Stops game time while full-screen ads are on screen. The first hold remembers the time scale
// and sets it to 0; the last release gives back the remembered scale, so that a screen that had
// stopped time itself finds it stopped still. A scale set while an ad holds (a reward that
// closes its stopped screen and resumes the run) is the one given back instead, and time stays
// stopped until then. Each format holds at most once.
class AdTimeStop {
public:
    void Hold(platform::AdFormat format);
    void Release(platform::AdFormat format);
    // Call every frame: hears a scale set during a hold and stops time again.
    void Update();
    bool Holds(platform::AdFormat format) const;
    // Some full-screen ad is on screen (or asked for and not yet failed).
    bool Holding() const;
    // Runs `then` once no full-screen ad is on screen: at once, or after the last release.
    void AfterAds(std::function<void()> then);

private:
    std::array<bool, 3> held_{};
    float savedScale_ = 1.f;
    std::vector<std::function<void()>> waiting_;
};

}  // namespace game
