/*
 * Holds the process-wide store settings and corrects them on the way in. Configure repairs
 * time-outs, drops an unusable server address and then replaces the stored copy, so readers of
 * settings() see checked values. No lock is taken, so Configure must not overlap with reads on
 * other threads.
 */
#include "platform/store/StoreSettings.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/store/StoreUrl.h"

namespace platform {
namespace {

double CheckedSeconds(double value, double fallback, const char* name) {
    constexpr double kLow = 0.1;
    constexpr double kHigh = 300.0;
    // Tested before the clamp, because NaN compares false with both limits and would pass through
    // it unchanged.
    if (!std::isfinite(value)) {
        spdlog::error("store settings: {} is not a number; using {} s", name, fallback);
        return fallback;
    }
    // For example, 0 becomes 0.1 and 1000 becomes 300.
    const double clamped = std::clamp(value, kLow, kHigh);
    if (clamped != value) {
        spdlog::error("store settings: {} {} s is outside {}..{} s; using {} s", name, value, kLow,
                      kHigh, clamped);
    }
    return clamped;
}

}  // namespace

StoreSettings& StoreConfig::Stored() {
    // Built on first use, so default settings are available even before Configure runs.
    static StoreSettings settings;
    return settings;
}

void StoreConfig::Configure(StoreSettings settings) {
    const StoreSettings defaults;
    settings.connectTimeoutSeconds = CheckedSeconds(
        settings.connectTimeoutSeconds, defaults.connectTimeoutSeconds, "the connect time-out");
    settings.requestTimeoutSeconds = CheckedSeconds(
        settings.requestTimeoutSeconds, defaults.requestTimeoutSeconds, "the request time-out");
    if (settings.configured() && !ParseHttpsUrl(settings.serverUrl)) {
        spdlog::error(
            "store settings: the server \"{}\" is not an https://HOST[:PORT] address; "
            "the game plays without the store",
            settings.serverUrl);
        settings.serverUrl.clear();
    }
    if (settings.configured() && (settings.clientId.empty() || settings.clientToken.empty())) {
        spdlog::warn(
            "store settings: the client id or token is missing; the server will refuse "
            "the game's requests");
    }
    Stored() = std::move(settings);
}

// The reference stays valid, but a later Configure changes what it shows.
const StoreSettings& StoreConfig::settings() {
    return Stored();
}

}  // namespace platform
