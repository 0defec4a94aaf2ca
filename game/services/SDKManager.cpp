/*
 * Routes ad requests from screens to the ad driver, turns host messages into tips, broadcasts or
 * rewards, and keeps the daily counters. Start installs the host receiver and brings up the ad
 * driver; OnDestroy removes the receiver again. Rewards from videos, host messages and developer
 * mode all leave through RewardCallback. CheckDailyReset compares the stored login date with
 * today, then either loads or resets the counters, and must run before SaveData writes the ad
 * count back.
 */
#include "game/services/SDKManager.h"

#include <string>
#include <utility>

#include <spdlog/spdlog.h>

#include "engine/core/LogText.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/io/PlayerPrefs.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/core/SceneInstance.h"
#include "game/data/ExcelData/FBEvent.h"
#include "game/data/GameData.h"
#include "game/data/StoredKeys.h"
#include "game/data/StoredValues.h"
#include "game/flow/ClockNumbers.h"
#include "game/flow/DateTimeLocal.h"
#include "game/flow/DateTimeText.h"
#include "game/flow/GameManager.h"
#include "game/services/Analytics.h"
#include "game/services/AnyThinkAdsManager.h"
#include "platform/host/HostBridge.h"

namespace game {

using engine::PlayerPrefs;

namespace {

engine::Ref<SDKManager> instance;

}  // namespace

SDKManager& SDKManager::Instance() {
    return FindOrCreateInstance(instance, "SDKManager");
}

void SDKManager::Awake() {
    DestroyIfDuplicate(*this, Instance());
}

void SDKManager::Start() {
    rewardAdLoaded = false;
    platform::HostBridge::SetReceiver(
        [self = engine::Ref<SDKManager>(this)](const std::string& message) {
            // The receiver can be called after this component is gone, so it goes through a Ref
            // and tests it first.
            if (self) {
                self->RecieveAndroidMassage(message);
            }
        });
    // Called for its effect: the driver is found or created now, so its first ads can load before
    // a screen asks for one.
    AnyThinkAdsManager::instance();
}

void SDKManager::OnDestroy() {
    // Only the held instance removes the receiver; a destroyed duplicate must not cut off the live
    // one.
    if (instance == this) {
        platform::HostBridge::SetReceiver({});
    }
}

bool SDKManager::DeveloperMode() {
    // Looked up on each call, so a change of isDebug takes effect at once. Without a GameManager
    // the mode is off.
    const GameManager* const manager = engine::Runtime::Current().FindObjectOfType<GameManager>();
    return manager && manager->isDebug;
}

void SDKManager::ShowAd(EAdType adType, ERewardType videoType) {
    // Decided before the format is looked at, so in developer mode the callback runs for whatever
    // adType was passed.
    if (DeveloperMode()) {
        RewardCallback.Invoke(videoType);
        return;
    }
    switch (adType) {
        case EAdType::Interstitial:
            ShowInterstitialAd();
            return;
        case EAdType::RewardVideo:
            // The result is dropped: the caller learns of a refused or unready video only by
            // RewardCallback staying silent.
            AnyThinkAdsManager::instance().ShowRewardAd(videoType);
            return;
        case EAdType::None:
            return;
    }
    // Reached only by a value outside the enum, such as a cast integer, since each case above
    // returns.
    spdlog::error("ShowAd: {} is not an ad format", static_cast<int>(adType));
}

void SDKManager::ShowBannerAd(bool isShow) const {
    if (!DeveloperMode()) {
        AnyThinkAdsManager::instance().banner().ShowBannerAd(isShow);
    }
}

void SDKManager::ShowInterstitialAd() const {
    if (!DeveloperMode()) {
        AnyThinkAdsManager::instance().inter().ShowInterstitialAd();
    }
}

void SDKManager::AfterFullScreenAds(std::function<void()> then) {
    AnyThinkAdsManager::instance().timeStop().AfterAds(std::move(then));
}

void SDKManager::PlayAdNotLoadTip() {
    if (GameManager* const manager = engine::Runtime::Current().FindObjectOfType<GameManager>()) {
        manager->PlayAdNotLoadTipAnim();
    } else {
        spdlog::warn("no ad is ready, and there is no run controller to show the tip");
    }
}

void SDKManager::RecieveAndroidMassage(std::string_view data) {
    if (data == "AdNoLoaded") {
        PlayAdNotLoadTip();
    } else if (data == "onAdLoadFailed" || data == "onAdLoaded") {
        rewardAdLoaded = data == "onAdLoaded";
        Messenger::Broadcast(GameDefine::Listener::RewardAdLoaded, rewardAdLoaded);
    } else if (data.starts_with('@')) {
        std::string rest(data);
        // Removes each '@', not just the leading one: "@AddGold" becomes "AddGold", which parses
        // to that kind and is paid at once.
        std::erase(rest, '@');
        if (rest.find('-') != std::string::npos) {
            return;
        }
        if (const std::optional<ERewardType> kind = ParseERewardType(rest)) {
            RewardCallback.Invoke(*kind);
        } else {
            spdlog::error("host message \"{}\": \"{}\" is not a reward kind", engine::LogSafe(data),
                          engine::LogSafe(rest));
        }
    }
}

void SDKManager::AdjustEvent(int id, double val) {
    Analytics::AdjustEvent(id, TruncateToInt(val));
}

void SDKManager::AdjustEvent(std::string_view eventName) {
    spdlog::debug("analytics event {}", eventName);
}

// Needs the old "LAST_LOGIN", so today's date is written last. Once it has run, CheckLastLogIn
// returns 0 for the rest of the day.
void SDKManager::CheckDailyReset(const ExcelData::FBEvent& eventTable) {
    const std::chrono::year_month_day today = LocalDate(Clock::WallNow());
    GameData::DailyOnlineTime = static_cast<float>(ReadStoredInt("DailyOnlineTime"));
    startGameTime = ReadStoredInt("StartGameTime");

    const int dayChange = DayChange(PlayerPrefs::GetString("LAST_LOGIN"), today);
    // Only 0 keeps the counters. Yesterday (1) and everything else (-1) start a new day, including
    // a first run and a clock set back.
    if (dayChange == 0) {
        dailyAdTime = ReadStoredInt("DailyADTimeEvent");
        GameData::DailyGoldCost = ReadStoredInt("DailyGoldCost");
    } else {
        ResetAllDailyEvent(eventTable);
        AdTimeReset();
        ResetGoldCost();
        GameData::DailyOnlineTime = 0.f;
        PlayerPrefs::SetInt("DailyOnlineTime", 0);
        ++startGameTime;
        PlayerPrefs::SetInt("StartGameTime", startGameTime);
        // A first run has no stored date, so the change is -1 and the count goes from 0 to 1.
        // Coming back the next day gives change 1 and count 2, which sets the flag; a gap of two
        // days gives -1 and does not.
        if (dayChange == 1 && startGameTime <= 2) {
            isInTwoDay = true;
        }
    }
    PlayerPrefs::SetString("LAST_LOGIN", FormatCompactDate(today));
}

int SDKManager::CheckLastLogIn() const {
    return DayChange(PlayerPrefs::GetString("LAST_LOGIN"), LocalDate(Clock::WallNow()));
}

int SDKManager::DayChange(std::string_view lastLogin, std::chrono::year_month_day today) {
    if (lastLogin.empty()) {
        return -1;
    }
    const std::optional<std::chrono::year_month_day> last = ParseCompactDate(lastLogin);
    if (!last) {
        spdlog::warn("daily check: LAST_LOGIN \"{}\" is not a date (yyyyMMdd); a new day starts",
                     engine::LogSafe(lastLogin));
        return -1;
    }
    // Calendar days, so that a stored date in the future never counts as today.
    const auto days = (std::chrono::sys_days{today} - std::chrono::sys_days{*last}).count();
    // From 31 January to 1 February is 1 day. A stored date of tomorrow gives -1 and one three
    // days old gives 3; both are returned as -1.
    return days == 0 || days == 1 ? static_cast<int>(days) : -1;
}

void SDKManager::ResetAllDailyEvent(const ExcelData::FBEvent& eventTable) {
    for (const ExcelData::FBEventT* event : eventTable.GetAllDailyEvent()) {
        const std::string& name = event->Name();
        // The name decides whether an event is reset, while the stored key is built from its ID. A
        // name containing either text anywhere keeps its counter.
        if (name.find("video_act") == std::string::npos &&
            name.find("1_playing") == std::string::npos) {
            PlayerPrefs::SetInt(std::string(stored_key_prefix::kDailyEvent) + event->ID(), 0);
        }
    }
}

void SDKManager::AdTimeReset() {
    dailyAdTime = 0;
    PlayerPrefs::SetInt("DailyADTimeEvent", 0);
}

void SDKManager::ResetGoldCost() {
    GameData::DailyGoldCost = 0;
    PlayerPrefs::SetInt("DailyGoldCost", 0);
}

// Before CheckDailyReset has loaded the count, this would overwrite today's stored value with the
// initial 0.
void SDKManager::SaveData() const {
    PlayerPrefs::SetInt("DailyADTimeEvent", dailyAdTime);
}

}  // namespace game
