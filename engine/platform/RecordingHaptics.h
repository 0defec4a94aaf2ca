#pragma once

#include <cstddef>
#include <vector>

#include "engine/platform/Haptics.h"

namespace engine {

// A haptics device that only remembers what it was asked to play (headless runs and tests).
// Keeps the most recent kMaxKept pulses so long runs stay bounded.
class RecordingHaptics final : public HapticsDevice {
public:
    static constexpr std::size_t kMaxKept = 4096;

    void Play(HapticType type) override;

    // The kept pulses, oldest first.
    const std::vector<HapticType>& played() const { return played_; }
    // Every pulse since the last Clear, kept or not.
    std::size_t total() const { return total_; }
    void Clear();

private:
    std::vector<HapticType> played_;
    std::size_t total_ = 0;
};

}  // namespace engine
