#pragma once

#include <chrono>
#include <functional>
#include <string_view>

#include "engine/core/Component.h"
#include "game/services/RewardTypes.h"
#include "game/services/VideoRewardDelegate.h"

namespace game {

namespace ExcelData {
class FBEvent;
}

// The advertising facade: one instance, kept across scene loads. Screens ask it for ads and
// subscribe to RewardCallback; rewarded videos come from AnyThinkAdsManager, which it starts. It
// takes the host application's text messages, and keeps the daily bookkeeping: the count of days
// played, today's rewarded-ad count, and the reset of the daily counters when a new calendar day
// starts. In developer mode (the run controller's isDebug) a request pays its reward at once and
// no ad is shown.
class SDKManager final : public engine::Component {
public:
    // The live instance, else the first one in the loaded scenes, else a new object "SDKManager".
    static SDKManager& Instance();
    void Awake() override;
    // Starts the ad driver and takes the host's messages.
    void Start() override;
    void OnDestroy() override;

    // Rewarded video: the reward reaches RewardCallback one frame after the video's reward
    // event, or never when no video is ready (the ad-not-ready tip plays and a video is
    // requested). Interstitial: shown, no reward. Other formats: nothing.
    void ShowAd(EAdType adType, ERewardType videoType);
    void ShowBannerAd(bool isShow) const;
    void ShowInterstitialAd() const;
    // Runs `then` once no rewarded video or interstitial is on screen: at once, or when the last
    // one closes or fails to show (game time runs again by then).
    static void AfterFullScreenAds(std::function<void()> then);
    // The run controller's ad-not-ready tip; logged when there is no run controller.
    static void PlayAdNotLoadTip();

    // Text messages of the host application:
    //   "AdNoLoaded"      the ad-not-ready tip;
    //   "onAdLoadFailed"  rewardAdLoaded = false, broadcast "RewardAdLoaded" false;
    //   "onAdLoaded"      rewardAdLoaded = true, broadcast "RewardAdLoaded" true;
    //   "!..."            nothing;
    //   "@..."            without the '@'s and with no '-', the name of a reward kind that
    //                     RewardCallback receives at once; with a '-', nothing;
    //   anything else     ignored.
    void RecieveAndroidMassage(std::string_view data);

    // Analytics hooks; no analytics service is connected.
    static void AdjustEvent(int id, double val);
    static void AdjustEvent(std::string_view eventName);

    // The host's start-up step: on a new calendar day resets the daily counters and counts the
    // day, on the same day loads today's counters; then remembers today in "LAST_LOGIN".
    void CheckDailyReset(const ExcelData::FBEvent& eventTable);
    // 1 when "LAST_LOGIN" holds yesterday's local date, 0 when it holds today's, -1 otherwise
    // (empty, not a date, older, or in the future).
    int CheckLastLogIn() const;
    // Zeroes "DailyEvent_" + ID for every daily analytics event except the video and play-time
    // ones.
    static void ResetAllDailyEvent(const ExcelData::FBEvent& eventTable);
    void AdTimeReset();
    static void ResetGoldCost();
    // Stores today's rewarded-ad count.
    void SaveData() const;

    VideoRewardDelegate RewardCallback;
    // The host reported a rewarded video ready.
    bool rewardAdLoaded = false;
    int dailyAdTime = 0;
    // Distinct days played.
    int startGameTime = 0;
    // The second day of play came the day after the first.
    bool isInTwoDay = false;

private:
    static bool DeveloperMode();
    static int DayChange(std::string_view lastLogin, std::chrono::year_month_day today);
};

}  // namespace game
