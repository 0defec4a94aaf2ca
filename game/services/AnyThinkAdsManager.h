#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/tween/Coroutine.h"
#include "game/services/AdTimeStop.h"
#include "game/services/AnyThinkBanner.h"
#include "game/services/AnyThinkInter.h"
#include "game/services/RewardTypes.h"
#include "platform/ads/AdNetwork.h"

namespace game {

// The rewarded-video driver: one instance, kept across scene loads, that owns the ad network
// session and its interstitial and banner helpers. When created it initialises the network with
// the configured app id and key and loads the interstitial, the banner and a rewarded video. A
// reward event reaches SDKManager's RewardCallback one frame later, inside the frame's update.
// Game time stands still while a rewarded video or an interstitial is on screen.
class AnyThinkAdsManager final : public engine::Component {
public:
    // The live instance, else the first one in the loaded scenes, else a new object
    // "AnyThinkAdsManager".
    static AnyThinkAdsManager& instance();

    static const std::string& mPlacementId_rewardvideo_all();
    static const std::string& showingScenarioID();

    void Awake() override;
    void Update() override;

    // Shows the rewarded video for `kind`. Without a ready video: the ad-not-ready tip, a reload
    // request and false; the requester hears nothing more. While a video is on screen another
    // request is refused (false) so that the reward goes to the kind that was shown.
    bool ShowRewardAd(ERewardType kind);

    AnyThinkInter& inter() { return *inter_; }
    AdTimeStop& timeStop() { return timeStop_; }
    AnyThinkBanner& banner() { return *banner_; }
    // The session's network.
    platform::AdNetwork& network() { return *network_; }

    // The user data sent with every rewarded-video load.
    std::map<std::string, std::string> jsonmap1;
    // The reward kind of the video being shown.
    ERewardType curType = ERewardType::None;
    // A reward event came and the video has not been closed yet.
    bool isReward = false;

private:
    void LoadVideoAd();
    void OnRewardVideoEvent(const platform::AdEvent& event);
    engine::Coroutine RewardNextFrame(ERewardType kind);

    // Before the network, whose handlers release it.
    AdTimeStop timeStop_;
    std::unique_ptr<platform::AdNetwork> network_;
    std::unique_ptr<AnyThinkInter> inter_;
    std::unique_ptr<AnyThinkBanner> banner_;
    // Between a show request and the video's close or show failure.
    bool videoShowing_ = false;
};

}  // namespace game
