/*
 * Puts numbers through AdConfig::Configure and reads them back with AdConfig::settings, expecting
 * values outside the valid range to be replaced, and checks which strings ParseAdForcedFailure
 * accepts. The configuration is static and outlives a test, so the fixture configures default
 * settings again after each one.
 */
#include "platform/ads/AdSettings.h"

#include <limits>

#include <gtest/gtest.h>

namespace platform {
namespace ad_settings_test {

class AdSettingsTest : public testing::Test {
protected:
    void TearDown() override { AdConfig::Configure({}); }
};

TEST_F(AdSettingsTest, OutOfRangeNumbersBecomeTheNearestValidOnes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const AdSettings defaults;
    struct Case {
        float delay, fill, video, closeAfter;
        float wantDelay, wantFill, wantVideo, wantCloseAfter;
    };
    // A delay or video length of 1e9 is cut to 3600 and a fill rate of 7 to 1, while negative ones
    // rise to 0. NaN has no nearest value, so three fields fall back to their defaults and
    // closeAfter to -1, which is itself stored unchanged.
    const Case cases[] = {
        {0.5f, 0.25f, 3.f, 1.f, 0.5f, 0.25f, 3.f, 1.f},
        {-1.f, -0.5f, -2.f, -1.f, 0.f, 0.f, 0.f, -1.f},
        {1e9f, 7.f, 1e9f, 4.f, 3600.f, 1.f, 3600.f, 4.f},
        {nan, nan, nan, nan, defaults.loadDelaySeconds, defaults.fillRate, defaults.videoSeconds,
         -1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        AdSettings settings;
        settings.loadDelaySeconds = c.delay;
        settings.fillRate = c.fill;
        settings.videoSeconds = c.video;
        settings.closeAfterSeconds = c.closeAfter;
        settings.appKey = "0123456789abcdef0123456789abcdef";
        AdConfig::Configure(settings);
        const AdSettings& stored = AdConfig::settings();
        EXPECT_FLOAT_EQ(stored.loadDelaySeconds, c.wantDelay);
        EXPECT_FLOAT_EQ(stored.fillRate, c.wantFill);
        EXPECT_FLOAT_EQ(stored.videoSeconds, c.wantVideo);
        EXPECT_FLOAT_EQ(stored.closeAfterSeconds, c.wantCloseAfter);
        EXPECT_EQ(stored.appKey, settings.appKey);
    }
}

TEST_F(AdSettingsTest, ForcedFailureNames) {
    EXPECT_EQ(ParseAdForcedFailure("none"), AdForcedFailure::None);
    EXPECT_EQ(ParseAdForcedFailure("load"), AdForcedFailure::Load);
    EXPECT_EQ(ParseAdForcedFailure("show"), AdForcedFailure::Show);
    // Matching is exact: a capital letter, a trailing space or an empty string gives nullopt,
    // which is distinct from None.
    for (const char* bad : {"", "Load", "both", "load "}) {
        EXPECT_EQ(ParseAdForcedFailure(bad), std::nullopt) << bad;
    }
}

}  // namespace ad_settings_test
}  // namespace platform
