/*
 * Drives rewarded videos and starts the interstitial and banner helpers on one shared network
 * session. Awake builds the session, lets the helpers register their handlers, and only then
 * initialises the network and requests ads. ShowRewardAd records the requested kind, stops game
 * time and asks for the show; OnRewardVideoEvent later undoes that state on close or show failure.
 * A reward travels from the event through RewardNextFrame to SDKManager's RewardCallback. Update
 * must keep running, since it polls the network and updates the time stop.
 */
#include "game/services/AnyThinkAdsManager.h"

#include <spdlog/spdlog.h>

#include "engine/core/Ref.h"
#include "game/core/SceneInstance.h"
#include "game/services/AdEventLog.h"
#include "game/services/SDKManager.h"
#include "game/ui/UIPanelManager.h"
#include "platform/ads/AdSettings.h"

namespace game {

using platform::AdEventType;
using platform::AdFormat;

namespace {

engine::Ref<AnyThinkAdsManager> held;

}  // namespace

AnyThinkAdsManager& AnyThinkAdsManager::instance() {
    return FindOrCreateInstance(held, "AnyThinkAdsManager");
}

const std::string& AnyThinkAdsManager::mPlacementId_rewardvideo_all() {
    return platform::AdConfig::settings().rewardedPlacement;
}

const std::string& AnyThinkAdsManager::showingScenarioID() {
    return platform::AdConfig::settings().scenarioId;
}

void AnyThinkAdsManager::Awake() {
    // A duplicate leaves here with network_ still null, which is why Update and ShowRewardAd test
    // it.
    if (DestroyIfDuplicate(*this, instance())) {
        return;
    }
    const platform::AdSettings& settings = platform::AdConfig::settings();
    network_ = platform::CreateAdNetwork(settings);
    network_->SetHostView([] { return UIPanelManager::GetFrontTranform(); });
    // Both helpers keep references to the network, so it has to exist first. Their constructors
    // register the event handlers, ahead of the loads below.
    inter_ = std::make_unique<AnyThinkInter>(*network_, timeStop_);
    banner_ = std::make_unique<AnyThinkBanner>(*network_);
    isReward = false;

    network_->SetLogEnabled(true);
    network_->Initialise(settings.appId, settings.appKey);
    inter_->LoadInterstitialAd();
    banner_->LoadBannerAd();

    network_->SetEventHandler(
        AdFormat::RewardedVideo,
        [self = engine::Ref<AnyThinkAdsManager>(this)](const platform::AdEvent& event) {
            if (self) {
                self->OnRewardVideoEvent(event);
            }
        });
    // Filled before LoadVideoAd, which passes the map along with the request.
    jsonmap1["UserId"] = "test_user_id";
    jsonmap1["UserExtraData"] = "test_user_extra_data";
    LoadVideoAd();
}

void AnyThinkAdsManager::Update() {
    if (network_) {
        network_->Poll();
    }
    timeStop_.Update();
}

void AnyThinkAdsManager::LoadVideoAd() {
    network_->Load(AdFormat::RewardedVideo, mPlacementId_rewardvideo_all(), jsonmap1);
}

bool AnyThinkAdsManager::ShowRewardAd(ERewardType kind) {
    if (!network_) {
        spdlog::error("rewarded video: the ad driver is not running");
        return false;
    }
    // Tested before readiness: the next video is requested as soon as one starts, so IsReady may
    // be true while the first is still on screen. Going on would overwrite curType and change the
    // reward of the running video.
    if (videoShowing_) {
        spdlog::warn("rewarded video: a video is on screen already; {} is not shown",
                     ERewardTypeName(kind));
        return false;
    }
    if (!network_->IsReady(mPlacementId_rewardvideo_all())) {
        SDKManager::PlayAdNotLoadTip();
        spdlog::info("广告没准备好，重新加载");
        LoadVideoAd();
        return false;
    }
    // Kind, flag and time hold are set before Show, so a close or failure event finds them in
    // place to undo.
    curType = kind;
    videoShowing_ = true;
    timeStop_.Hold(AdFormat::RewardedVideo);
    spdlog::info("Developer show video....");
    network_->Show(AdFormat::RewardedVideo, mPlacementId_rewardvideo_all(),
                   {{platform::ad_extras::kScenario, showingScenarioID()}});
    // True means that the show was requested; a ShowFailed event can still follow.
    return true;
}

void AnyThinkAdsManager::OnRewardVideoEvent(const platform::AdEvent& event) {
    switch (event.type) {
        case AdEventType::VideoStarted:
            LogAdEvent("rewarded video", event);
            // So that the next request usually finds a video ready.
            LoadVideoAd();
            return;
        case AdEventType::Rewarded:
            spdlog::info("rewarded video: reward {}", ERewardTypeName(curType));
            isReward = true;
            // The kind is passed by value, so a later request that changes curType does not alter
            // a reward already on its way.
            engine::StartCoroutine(*this, RewardNextFrame(curType));
            return;
        // Closing clears the flags and the time hold but leaves a started RewardNextFrame alone.
        case AdEventType::Closed:
            LogAdEvent("rewarded video", event);
            isReward = false;
            videoShowing_ = false;
            timeStop_.Release(AdFormat::RewardedVideo);
            return;
        case AdEventType::ShowFailed:
            LogAdEvent("rewarded video", event);
            videoShowing_ = false;
            timeStop_.Release(AdFormat::RewardedVideo);
            return;
        default:
            LogAdEvent("rewarded video", event);
    }
}

engine::Coroutine AnyThinkAdsManager::RewardNextFrame(ERewardType kind) {
    co_await engine::NextFrame{};
    SDKManager::Instance().RewardCallback.Invoke(kind);
}

}  // namespace game
