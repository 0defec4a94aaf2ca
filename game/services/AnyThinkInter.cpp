#include "game/services/AnyThinkInter.h"

#include "game/services/AdEventLog.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdSettings.h"

namespace game {

using platform::AdFormat;

AnyThinkInter::AnyThinkInter(platform::AdNetwork& network) : network_(network) {
    network_.SetEventHandler(AdFormat::Interstitial, [](const platform::AdEvent& event) {
        LogAdEvent("interstitial", event);
    });
}

const std::string& AnyThinkInter::mPlacementId_interstitial_all() {
    return platform::AdConfig::settings().interstitialPlacement;
}

void AnyThinkInter::LoadInterstitialAd() {
    network_.Load(AdFormat::Interstitial, mPlacementId_interstitial_all(), {});
}

void AnyThinkInter::ShowInterstitialAd() {
    network_.Show(AdFormat::Interstitial, mPlacementId_interstitial_all(), {});
}

}  // namespace game
