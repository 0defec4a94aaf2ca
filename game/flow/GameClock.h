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
    // Pays the camp for the whole absence since the last save and returns the absence in
    // seconds capped at OfflineMaxS (negative when the device clock went back); 0, with nothing
    // paid, when there is no readable last save.
    static double CalOffline();
    // Stores the time of the save, the play-time counters, the quest progress and the facade's
    // daily count.
    static void SaveData(const SDKManager& sdk);
    static void AutoSave();
    // Reports today's and the first two days' play-time milestones to analytics.
    static void CheckTimeForEvent(const SDKManager& sdk);
    // Seconds since 1970-01-01 00:00 UTC, rounded to the nearest (halves away from zero).
    static std::int64_t GetTimeStamp(DateTime dateTime);
    // "h:mm:ss", or "h:mm" without seconds, of a count of seconds; hours wrap at 60. A negative
    // count shows as 0.
    static std::string ToDataTime(std::int64_t time_long, bool isShowSec);
};

}  // namespace game
