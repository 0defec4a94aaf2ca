#pragma once

#include <cstdint>
#include <string>

#include "game/flow/Clock.h"

namespace game {

class SDKManager;

// The run controller's timing operations: credit for the time away, saving the timing keys,
// play-time milestones, time stamps and the timer text. The host calls OnInitCalOffline at
// start-up and on every resume, and SaveData whenever the game is suspended or closed.
class GameClock {
public:
    // Credits the absence (added to the chest timer too) and restarts it from now.
    static void OnInitCalOffline();
    // Pays the camp for the absence since the last save and returns it, in seconds from 0 (the
    // device clock went back: nothing is paid or taken) to OfflineMaxS (the most ever credited);
    // 0, with nothing paid, when there is no readable last save.
    static double CalOffline();
    // Stores the time of the save, the play-time counters, the quest progress and the facade's
    // daily count.
    // Credits `seconds` away that this process measured itself (a resume, a sleep between two
    // frames) as a start-up after that long away would, and restarts the clock from now.
    static void CreditAbsence(double seconds);
    static void SaveData(const SDKManager& sdk);
    static void AutoSave();
    // Reports today's and the first two days' play-time milestones to analytics.
    static void CheckTimeForEvent(const SDKManager& sdk);
    // Seconds since 1970-01-01 00:00 UTC, rounded to the nearest (halves away from zero).
    static std::int64_t GetTimeStamp(DateTime dateTime);
    // "h:mm:ss", or "h:mm" without seconds, of a count of seconds; hours wrap at 60. A negative
    // count shows as 0.
    static std::string ToDataTime(std::int64_t time_long, bool isShowSec);

private:
    // Pays the camp for `seconds` away held to 0 .. OfflineMaxS and returns the seconds paid.
    static double PayAbsence(double seconds);
};

}  // namespace game
