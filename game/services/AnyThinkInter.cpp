#include "game/services/AnyThinkInter.h"

#include <spdlog/spdlog.h>

#include "game/services/AdEventLog.h"
#include "game/services/AdTimeStop.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdSettings.h"

namespace game {

using platform::AdEventType;
using platform::AdFormat;

AnyThinkInter::AnyThinkInter(platform::AdNetwork& network, AdTimeStop& timeStop)
    : network_(network), timeStop_(timeStop) {
    network_.SetEventHandler(AdFormat::Interstitial, [this](const platform::AdEvent& event) {
        LogAdEvent("interstitial", event);
        if (event.type == AdEventType::Closed || event.type == AdEventType::ShowFailed) {
            timeStop_.Release(AdFormat::Interstitial);
            // An ad is shown once: the next request needs the next one loaded, and a failed
            // show (one that never loaded, or was refused) gets another chance.
            LoadInterstitialAd();
        }
    });
}

const std::string& AnyThinkInter::mPlacementId_interstitial_all() {
    return platform::AdConfig::settings().interstitialPlacement;
}

void AnyThinkInter::LoadInterstitialAd() {
    network_.Load(AdFormat::Interstitial, mPlacementId_interstitial_all(), {});
}

void AnyThinkInter::ShowInterstitialAd() {
    if (timeStop_.Holds(AdFormat::Interstitial)) {
        spdlog::warn("interstitial: one is on screen already");
        return;
    }
    timeStop_.Hold(AdFormat::Interstitial);
    network_.Show(AdFormat::Interstitial, mPlacementId_interstitial_all(), {});
}

}  // namespace game
