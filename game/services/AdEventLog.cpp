/*
 * Turns one ad event into one log line, with level and wording chosen by the event's type.
 */
#include "game/services/AdEventLog.h"

#include <spdlog/spdlog.h>

namespace game {

void LogAdEvent(const char* who, const platform::AdEvent& event) {
    using platform::AdEventType;
    switch (event.type) {
        case AdEventType::LoadFailed:
            spdlog::warn("{}: Developer callback onAdLoadFail :{}--erg.code:{}--msg:{}", who,
                         event.placement, event.errorCode, event.errorMessage);
            return;
        case AdEventType::ShowFailed:
            spdlog::warn("{}: Developer callback onAdShowFail :{}--erg.code:{}--msg:{}", who,
                         event.placement, event.errorCode, event.errorMessage);
            return;
        // Event types without a case of their own land here and are logged by name; their error
        // code and message are not written.
        default:
            spdlog::debug("{}: {} {}", who, platform::AdEventTypeName(event.type), event.placement);
    }
}

}  // namespace game
