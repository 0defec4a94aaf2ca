#include "game/flow/GameClock.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/io/PlayerPrefs.h"
#include "game/data/GameData.h"
#include "game/flow/ClockNumbers.h"
#include "game/flow/ClockPlayEvents.h"
#include "game/flow/DateTimeText.h"
#include "game/services/SDKManager.h"

namespace game {

using engine::PlayerPrefs;

namespace {

// The camp's rate per second away, the single-precision constant as the credit has always used.
constexpr double kCampRatePerSecond = 0.1f;

double SecondsBetween(DateTime from, DateTime to) {
    return std::chrono::duration<double>(to - from).count();
}

void StoreNowAsLastTime() {
    GameData::LastTimeStr = FormatDateTime(Clock::WallNow());
    PlayerPrefs::SetString("LastLoginTime", GameData::LastTimeStr);
}

void Report(int id) {
    if (id != 0) {
        SDKManager::AdjustEvent(id, 0);
    }
}

}  // namespace

void GameClock::OnInitCalOffline() {
    GameData::OfflineTime = static_cast<float>(CalOffline());
    GameData::OnlineTime += GameData::OfflineTime;
    StoreNowAsLastTime();
}

double GameClock::CalOffline() {
    if (GameData::LastTimeStr.empty()) {
        return 0;
    }
    const std::optional<DateTime> last = ParseDateTime(GameData::LastTimeStr);
    if (!last) {
        spdlog::error("offline credit: LastLoginTime \"{}\" is not a date-time; nothing credited",
                      GameData::LastTimeStr);
        return 0;
    }
    const double elapsed = SecondsBetween(*last, Clock::WallNow());
    const double share = elapsed * kCampRatePerSecond;
    GameData::CampGold = TruncateToInt(GameData::CampGold + std::trunc(share * 2));
    GameData::Food = TruncateToInt(GameData::Food + std::trunc(share));
    GameData::Waste = TruncateToInt(GameData::Waste + std::trunc(share));
    PlayerPrefs::SetInt("CampGold", GameData::CampGold);
    PlayerPrefs::SetInt("Food", GameData::Food);
    PlayerPrefs::SetInt("Waste", GameData::Waste);
    return std::min(elapsed, static_cast<double>(GameData::OfflineMaxS));
}

void GameClock::SaveData(const SDKManager& sdk) {
    StoreNowAsLastTime();
    PlayerPrefs::SetInt("OnlineTime", TruncateToInt(GameData::OnlineTime));
    PlayerPrefs::SetInt("DailyOnlineTime", TruncateToInt(GameData::DailyOnlineTime));
    PlayerPrefs::SetInt("OnlineTimeNoReset", TruncateToInt(GameData::OnlineTimeNoReset));
    PlayerPrefs::SetInt("QuestPro", GameData::curQuestPro);
    sdk.SaveData();
}

void GameClock::AutoSave() {
    PlayerPrefs::SetInt("OnlineTime", TruncateToInt(GameData::OnlineTime));
}

void GameClock::CheckTimeForEvent(const SDKManager& sdk) {
    Report(DailyPlayEventId(GameData::DailyOnlineTime));

    const std::string installed = PlayerPrefs::GetString("InstallationTime");
    if (installed.empty()) {
        return;
    }
    const std::optional<DateTime> installedAt = ParseDateTime(installed);
    if (!installedAt) {
        spdlog::warn("play-time events: InstallationTime \"{}\" is not a date-time", installed);
        return;
    }
    const double hours = SecondsBetween(*installedAt, Clock::WallNow()) / 3600;
    if (hours <= 24) {
        Report(FirstDayPlayEventId(GameData::OnlineTimeNoReset, sdk.startGameTime));
    }
    if (hours <= 48) {
        Report(SecondDayPlayEventId(GameData::OnlineTimeNoReset));
    }
}

std::int64_t GameClock::GetTimeStamp(DateTime dateTime) {
    const std::int64_t ms = dateTime.time_since_epoch().count();
    return ms >= 0 ? (ms + 500) / 1000 : (ms - 500) / 1000;
}

std::string GameClock::ToDataTime(std::int64_t time_long, bool isShowSec) {
    if (time_long < 0) {
        spdlog::warn("timer text: {} s is negative; showing 0", time_long);
        time_long = 0;
    }
    const std::int64_t h = time_long / 3600 % 60;
    const std::int64_t m = time_long / 60 % 60;
    const std::int64_t s = time_long % 60;
    return isShowSec ? fmt::format("{}:{:02}:{:02}", h, m, s) : fmt::format("{}:{:02}", h, m);
}

}  // namespace game
