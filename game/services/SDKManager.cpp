#include "game/services/SDKManager.h"

#include <string>

#include <spdlog/spdlog.h>

#include "engine/core/Ref.h"
#include "engine/io/PlayerPrefs.h"
#include "game/core/SceneInstance.h"
#include "game/data/ExcelData/FBEvent.h"
#include "game/data/GameData.h"
#include "game/data/StoredKeys.h"
#include "game/flow/ClockNumbers.h"
#include "game/flow/DateTimeLocal.h"
#include "game/flow/DateTimeText.h"
#include "game/services/Analytics.h"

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

void SDKManager::AdjustEvent(int id, double val) {
    Analytics::AdjustEvent(id, TruncateToInt(val));
}

void SDKManager::CheckDailyReset(const ExcelData::FBEvent& eventTable) {
    const std::chrono::year_month_day today = LocalDate(Clock::WallNow());
    GameData::DailyOnlineTime = static_cast<float>(PlayerPrefs::GetInt("DailyOnlineTime"));
    startGameTime = PlayerPrefs::GetInt("StartGameTime", 0);

    const int dayChange = DayChange(PlayerPrefs::GetString("LAST_LOGIN"), today);
    if (dayChange == 0) {
        dailyAdTime = PlayerPrefs::GetInt("DailyADTimeEvent", 0);
        GameData::DailyGoldCost = PlayerPrefs::GetInt("DailyGoldCost");
    } else {
        ResetAllDailyEvent(eventTable);
        AdTimeReset();
        ResetGoldCost();
        GameData::DailyOnlineTime = 0.f;
        PlayerPrefs::SetInt("DailyOnlineTime", 0);
        ++startGameTime;
        PlayerPrefs::SetInt("StartGameTime", startGameTime);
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
                     lastLogin);
        return -1;
    }
    // Calendar days, so that a stored date in the future never counts as today.
    const auto days = (std::chrono::sys_days{today} - std::chrono::sys_days{*last}).count();
    return days == 0 || days == 1 ? static_cast<int>(days) : -1;
}

void SDKManager::ResetAllDailyEvent(const ExcelData::FBEvent& eventTable) {
    for (const ExcelData::FBEventT* event : eventTable.GetAllDailyEvent()) {
        const std::string& name = event->Name();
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

void SDKManager::SaveData() const {
    PlayerPrefs::SetInt("DailyADTimeEvent", dailyAdTime);
}

}  // namespace game
