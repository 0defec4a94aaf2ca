#include "engine/platform/RecordingHaptics.h"

namespace engine {

void RecordingHaptics::Play(HapticType type) {
    if (played_.size() == kMaxKept) {
        // Dropping the older half at once keeps recording amortized constant time.
        played_.erase(played_.begin(), played_.begin() + kMaxKept / 2);
    }
    played_.push_back(type);
    ++total_;
}

void RecordingHaptics::Clear() {
    played_.clear();
    total_ = 0;
}

}  // namespace engine
