#pragma once

#include <chrono>
#include <string_view>

#include "engine/core/Component.h"

namespace game {

namespace ExcelData {
class FBEvent;
}

// The advertising facade: one instance, kept across scene loads. It also keeps the daily
// bookkeeping: the count of days played, today's rewarded-ad count, and the reset of the daily
// counters when a new calendar day starts.
class SDKManager : public engine::Component {
public:
    // The live instance, else the first one in the loaded scenes, else a new object "SDKManager".
    static SDKManager& Instance();
    void Awake() override;

    // Numeric analytics hook; no analytics service is connected.
    static void AdjustEvent(int id, double val);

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

    int dailyAdTime = 0;
    // Distinct days played.
    int startGameTime = 0;
    // The second day of play came the day after the first.
    bool isInTwoDay = false;

private:
    static int DayChange(std::string_view lastLogin, std::chrono::year_month_day today);
};

}  // namespace game
