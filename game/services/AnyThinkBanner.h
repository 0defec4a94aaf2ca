#pragma once

#include <string>

namespace platform {
class AdNetwork;
}

namespace game {

// The banner placement: a strip the width of the screen and 100 pixels tall at the bottom edge.
// Its events are only logged.
class AnyThinkBanner {
public:
    explicit AnyThinkBanner(platform::AdNetwork& network);

    static const std::string& mPlacementId_native_all();

    void LoadBannerAd();
    // Shows the banner again at the bottom, or hides it.
    void ShowBannerAd(bool isShow);

private:
    platform::AdNetwork& network_;
};

}  // namespace game
