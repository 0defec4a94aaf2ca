/*
 * Sends a pulse through one process-wide switch and then to the device of whichever backend is
 * current at that moment. The switch lives here rather than in a backend, so it survives a change
 * of backend.
 */
#include "engine/platform/Haptics.h"

#include <spdlog/spdlog.h>

#include "engine/platform/Backend.h"

namespace engine {

namespace {
bool gEnabled = true;
}  // namespace

std::string_view HapticTypeName(HapticType type) {
    switch (type) {
        case HapticType::kSelection:
            return "Selection";
        case HapticType::kSuccess:
            return "Success";
        case HapticType::kWarning:
            return "Warning";
        case HapticType::kFailure:
            return "Failure";
        case HapticType::kLightImpact:
            return "LightImpact";
        case HapticType::kMediumImpact:
            return "MediumImpact";
        case HapticType::kHeavyImpact:
            return "HeavyImpact";
        case HapticType::kRigidImpact:
            return "RigidImpact";
        case HapticType::kSoftImpact:
            return "SoftImpact";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "Unknown";
}

void Haptics::Play(HapticType type) {
    // Tested first, so a switched-off pulse reaches neither a device nor the log.
    if (!gEnabled) {
        return;
    }
    if (Backend* backend = Backend::Current()) {
        backend->haptics().Play(type);
    } else {
        spdlog::debug("haptics: no backend for a {} pulse", HapticTypeName(type));
    }
}

void Haptics::SetEnabled(bool enabled) {
    gEnabled = enabled;
}

bool Haptics::enabled() {
    return gEnabled;
}

}  // namespace engine
