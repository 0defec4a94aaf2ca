#pragma once

#include <string>

namespace platform {
class AdNetwork;
}

namespace game {

class AdTimeStop;

// The interstitial placement: loaded at start-up, shown on request and loaded again once the ad
// has closed or failed to show. Game time stands still from the request until the ad closes or
// fails to show; its events are logged.
class AnyThinkInter {
public:
    AnyThinkInter(platform::AdNetwork& network, AdTimeStop& timeStop);

    static const std::string& mPlacementId_interstitial_all();

    void LoadInterstitialAd();
    void ShowInterstitialAd();

private:
    platform::AdNetwork& network_;
    AdTimeStop& timeStop_;
};

}  // namespace game
