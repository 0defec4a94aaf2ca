/*
 * Turns wall-clock time into camp pay, saved play-time counters, milestone events and timer text.
 * CalOffline measures an absence from the stored date-time, while CreditAbsence is handed one by
 * its caller; both go through PayAbsence, which caps the seconds and adds the goods. The state
 * lives in GameData, with copies in PlayerPrefs. An absence has to be paid before the current time
 * is stored as the last time, and that time stored once it is paid, or the absence would be lost
 * or paid twice.
 */
#include "game/flow/GameClock.h"

#include <algorithm>
#include <atomic>
#include <optional>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/core/LogText.h"
#include "engine/io/PlayerPrefs.h"
#include "game/data/GameData.h"
#include "game/flow/ClockNumbers.h"
#include "game/flow/ClockPlayEvents.h"
#include "game/flow/DateTimeCulture.h"
#include "game/flow/DateTimeText.h"
#include "game/services/SDKManager.h"

namespace game {

using engine::PlayerPrefs;

namespace {

// The camp's rate per second away, the single-precision constant as the credit has always used.
constexpr double kCampRatePerSecond = 0.1f;

// Negative when the second time is the earlier one; CreditedSeconds relies on the sign to notice a
// clock that went back.
double SecondsBetween(DateTime from, DateTime to) {
    return std::chrono::duration<double>(to - from).count();
}

void StoreNowAsLastTime() {
    GameData::LastTimeStr = FormatDateTime(Clock::WallNow());
    PlayerPrefs::SetString("LastLoginTime", GameData::LastTimeStr);
}

// The seconds away that earn anything: none when the clock went back (the last save lies in the
// future), at most the offline cap however long ago the last save was.
double CreditedSeconds(double elapsed) {
    // A negative maximum counts as 0, so the credit can't turn into a charge.
    const double cap = std::max(GameData::OfflineMaxS, 0);
    if (elapsed < 0) {
        spdlog::warn(
            "offline credit: the last save \"{}\" lies {:.0f} s ahead of the clock; "
            "nothing credited",
            GameData::LastTimeStr, -elapsed);
        return 0;
    }
    if (elapsed > cap) {
        spdlog::info("offline credit: {:.0f} s away, credited the cap of {:.0f} s", elapsed, cap);
        return cap;
    }
    return elapsed;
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

// Pays but leaves the last time as it is; the caller must store a new one, as OnInitCalOffline
// does, or a second call pays the same absence again.
double GameClock::CalOffline() {
    if (GameData::LastTimeStr.empty()) {
        return 0;
    }
    const std::optional<DateTime> last = ParseSavedDateTime(GameData::LastTimeStr);
    if (!last) {
        spdlog::error("offline credit: LastLoginTime \"{}\" is not a date-time; nothing credited",
                      engine::LogSafe(GameData::LastTimeStr));
        return 0;
    }
    return PayAbsence(SecondsBetween(*last, Clock::WallNow()));
}

void GameClock::CreditAbsence(double seconds) {
    GameData::OfflineTime = static_cast<float>(PayAbsence(seconds));
    GameData::OnlineTime += GameData::OfflineTime;
    StoreNowAsLastTime();
}

double GameClock::PayAbsence(double seconds) {
    const double credited = CreditedSeconds(seconds);
    const double share = credited * kCampRatePerSecond;
    // Each amount is cut to a whole number on its own, and gold doubles the share before the cut:
    // 95 credited seconds give a share of about 9.5, so 19 gold, 9 food and 9 waste.
    GameData::CampGold = TruncateToInt(GameData::CampGold + std::trunc(share * 2));
    GameData::Food = TruncateToInt(GameData::Food + std::trunc(share));
    GameData::Waste = TruncateToInt(GameData::Waste + std::trunc(share));
    PlayerPrefs::SetInt("CampGold", GameData::CampGold);
    PlayerPrefs::SetInt("Food", GameData::Food);
    PlayerPrefs::SetInt("Waste", GameData::Waste);
    return credited;
}

void GameClock::SaveData(const SDKManager& sdk) {
    StoreNowAsLastTime();
    PlayerPrefs::SetInt("OnlineTime", TruncateToInt(GameData::OnlineTime));
    PlayerPrefs::SetInt("DailyOnlineTime", TruncateToInt(GameData::DailyOnlineTime));
    PlayerPrefs::SetInt("OnlineTimeNoReset", TruncateToInt(GameData::OnlineTimeNoReset));
    PlayerPrefs::SetInt("QuestPro", GameData::curQuestPro);
    sdk.SaveData();
}

// Leaves LastLoginTime alone, so an absence is still counted from the last full save or credit.
void GameClock::AutoSave() {
    PlayerPrefs::SetInt("OnlineTime", TruncateToInt(GameData::OnlineTime));
}

void GameClock::CheckTimeForEvent(const SDKManager& sdk) {
    Report(DailyPlayEventId(GameData::DailyOnlineTime));

    const std::string installed = PlayerPrefs::GetString("InstallationTime");
    if (installed.empty()) {
        return;
    }
    const std::optional<DateTime> installedAt = ParseSavedDateTime(installed);
    if (!installedAt) {
        spdlog::warn("play-time events: InstallationTime \"{}\" is not a date-time",
                     engine::LogSafe(installed));
        return;
    }
    // The two windows overlap: at 10 hours both reports can go out, at 30 only the second.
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
    // Integer division cuts toward zero, so half a second is added away from zero first: 1499 ms
    // gives 1, 1500 gives 2 and -1500 gives -2.
    return ms >= 0 ? (ms + 500) / 1000 : (ms - 500) / 1000;
}

std::string GameClock::ToDataTime(std::int64_t time_long, bool isShowSec) {
    if (time_long < 0) {
        // Shown every frame by the timers: said once.
        static std::atomic<bool> logged{false};
        if (!logged.exchange(true)) {
            spdlog::warn("timer text: {} s is negative; showing 0", time_long);
        }
        time_long = 0;
    }
    // 3725 s gives 1:02:05, or 1:02 without seconds; 216000 s, sixty hours, shows as 0:00:00.
    const std::int64_t h = time_long / 3600 % 60;
    const std::int64_t m = time_long / 60 % 60;
    const std::int64_t s = time_long % 60;
    return isShowSec ? fmt::format("{}:{:02}:{:02}", h, m, s) : fmt::format("{}:{:02}", h, m);
}

}  // namespace game
