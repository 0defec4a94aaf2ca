#pragma once

#include "engine/platform/Haptics.h"

namespace app {

// Haptic kinds as short vibrations (the Vibration API; browsers without it ignore them).
class WebHaptics final : public engine::HapticsDevice {
public:
    void Play(engine::HapticType type) override;
};

}  // namespace app
