/*
 * Turns a haptic kind into a single vibration, expressing strength by length because the browser
 * call takes a duration and no intensity.
 */
#include "app/web/browser/WebHaptics.h"

#include <emscripten/html5.h>

namespace app {

void WebHaptics::Play(engine::HapticType type) {
    using engine::HapticType;
    // Stays in force for a kind the switch does not list, which then feels like a light impact.
    int milliseconds = 15;
    switch (type) {
        case HapticType::kSelection:
        case HapticType::kSoftImpact:
            milliseconds = 8;
            break;
        case HapticType::kLightImpact:
            milliseconds = 15;
            break;
        case HapticType::kMediumImpact:
        case HapticType::kSuccess:
            milliseconds = 25;
            break;
        case HapticType::kHeavyImpact:
        case HapticType::kRigidImpact:
            milliseconds = 40;
            break;
        case HapticType::kWarning:
        case HapticType::kFailure:
            milliseconds = 60;
            break;
    }
    emscripten_vibrate(milliseconds);
}

}  // namespace app
