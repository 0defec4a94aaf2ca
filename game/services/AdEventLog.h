#pragma once

#include "platform/ads/AdNetwork.h"

namespace game {

// Writes an ad network event to the log: failures as warnings with the placement, error code and
// message, everything else at debug level. `who` names the ad driver.
void LogAdEvent(const char* who, const platform::AdEvent& event);

}  // namespace game
