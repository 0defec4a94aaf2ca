#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

// The haptic kinds a phone can play.
enum class HapticType : std::uint8_t {
    kSelection,
    kSuccess,
    kWarning,
    kFailure,
    kLightImpact,
    kMediumImpact,
    kHeavyImpact,
    kRigidImpact,
    kSoftImpact,
};

std::string_view HapticTypeName(HapticType type);

// Plays haptic pulses on the device (the backend owns one).
class HapticsDevice {
public:
    virtual ~HapticsDevice() = default;
    virtual void Play(HapticType type) = 0;
};

// Static facade for game code: routes a pulse to the current backend's device unless haptics are
// switched off. Without a backend the pulse is dropped.
class Haptics {
public:
    static void Play(HapticType type);
    static void SetEnabled(bool enabled);
    static bool enabled();
};

}  // namespace engine
