/*
 * Requests, shows and hides the bottom banner through a network owned by the caller, which must
 * outlive this object. The constructor registers the logging handler, so events of the first load
 * are logged too. Loading describes the banner's size from the current screen, while showing and
 * hiding only name the placement.
 */
#include "game/services/AnyThinkBanner.h"

#include <string>

#include "engine/platform/Screen.h"
#include "game/services/AdEventLog.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdSettings.h"

namespace game {

using platform::AdFormat;
namespace extras = platform::ad_extras;

namespace {

constexpr int kBannerHeight = 100;

}  // namespace

AnyThinkBanner::AnyThinkBanner(platform::AdNetwork& network) : network_(network) {
    network_.SetEventHandler(AdFormat::Banner,
                             [](const platform::AdEvent& event) { LogAdEvent("banner", event); });
}

const std::string& AnyThinkBanner::mPlacementId_native_all() {
    return platform::AdConfig::settings().bannerPlacement;
}

void AnyThinkBanner::LoadBannerAd() {
    // A 1080 by 1920 screen gives the size "1080x100", the adaptive width "1080" and portrait. A
    // square screen counts as portrait as well.
    const int width = engine::Screen::width();
    const bool portrait = engine::Screen::height() >= width;
    const platform::AdExtras bannerExtras = {
        {extras::kBannerSize, std::to_string(width) + "x" + std::to_string(kBannerHeight)},
        {extras::kInlineAdaptiveWidth, std::to_string(width)},
        {extras::kInlineAdaptiveOrientation,
         portrait ? extras::kOrientationPortrait : extras::kOrientationLandscape},
    };
    network_.Load(AdFormat::Banner, mPlacementId_native_all(), bannerExtras);
}

void AnyThinkBanner::ShowBannerAd(bool isShow) {
    if (isShow) {
        network_.ShowBanner(mPlacementId_native_all(), platform::BannerPosition::Bottom);
    } else {
        network_.HideBanner(mPlacementId_native_all());
    }
}

}  // namespace game
