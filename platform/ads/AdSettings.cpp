/*
 * Holds the process-wide advertisement settings and repairs bad numbers before they are stored.
 * Configure works on its own copy and replaces the stored object at the end, so readers of
 * settings() see checked values, or the defaults before the first call. The reference from
 * settings() stays bound to that one object, so a later Configure changes what its holders see.
 */
#include "platform/ads/AdSettings.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

namespace platform {

namespace {

float Checked(float value, float low, float high, float fallback, const char* name) {
    // Must come before the clamp, which would let NaN through because its comparisons are all
    // false. Infinities also take the fallback instead of the nearest limit.
    if (!std::isfinite(value)) {
        spdlog::error("ad settings: {} is not a number; using {}", name, fallback);
        return fallback;
    }
    const float clamped = std::clamp(value, low, high);
    if (clamped != value) {
        spdlog::error("ad settings: {} {} is outside {}..{}; using {}", name, value, low, high,
                      clamped);
    }
    return clamped;
}

}  // namespace

// Matches exact lower-case words; other text, the empty string included, gives nullopt, which
// differs from the valid choice None.
std::optional<AdForcedFailure> ParseAdForcedFailure(std::string_view text) {
    if (text == "none") {
        return AdForcedFailure::None;
    }
    if (text == "load") {
        return AdForcedFailure::Load;
    }
    if (text == "show") {
        return AdForcedFailure::Show;
    }
    return std::nullopt;
}

AdSettings& AdConfig::Stored() {
    static AdSettings settings;
    return settings;
}

void AdConfig::Configure(AdSettings settings) {
    const AdSettings defaults;
    constexpr float kLongest = 3600.f;
    settings.loadDelaySeconds =
        Checked(settings.loadDelaySeconds, 0.f, kLongest, defaults.loadDelaySeconds, "load delay");
    settings.fillRate = Checked(settings.fillRate, 0.f, 1.f, defaults.fillRate, "fill rate");
    settings.videoSeconds =
        Checked(settings.videoSeconds, 0.f, kLongest, defaults.videoSeconds, "video length");
    // No range is applied here, because a negative delay has a meaning: close when the ad ends.
    if (!std::isfinite(settings.closeAfterSeconds)) {
        spdlog::error("ad settings: close delay is not a number; closing when the ad ends");
        settings.closeAfterSeconds = -1.f;
    }
    Stored() = std::move(settings);
}

const AdSettings& AdConfig::settings() {
    return Stored();
}

}  // namespace platform
