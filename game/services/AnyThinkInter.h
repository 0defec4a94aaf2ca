#pragma once

#include <string>

namespace platform {
class AdNetwork;
}

namespace game {

// The interstitial placement: loaded once at start-up and shown on request; its events are only
// logged.
class AnyThinkInter {
public:
    explicit AnyThinkInter(platform::AdNetwork& network);

    static const std::string& mPlacementId_interstitial_all();

    void LoadInterstitialAd();
    void ShowInterstitialAd();

private:
    platform::AdNetwork& network_;
};

}  // namespace game
