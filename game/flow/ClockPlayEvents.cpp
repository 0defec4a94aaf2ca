/*
 * Maps play time to an event id through tables of thresholds. FirstPassed returns the first entry
 * exceeded, so every table must run from the highest threshold down.
 */
#include "game/flow/ClockPlayEvents.h"

#include <span>

namespace game {
namespace {

struct Milestone {
    double aboveSeconds;
    int id;
};

// Thresholds from the highest down.
int FirstPassed(double seconds, std::span<const Milestone> milestones) {
    for (const Milestone& milestone : milestones) {
        // Strictly above: exactly 1,800 s of daily play gives 0, and 1,801 s gives 104.
        if (seconds > milestone.aboveSeconds) {
            return milestone.id;
        }
    }
    return 0;
}

constexpr Milestone kDaily[] = {{5400, 108}, {4500, 107}, {3600, 106}, {2700, 105}, {1800, 104}};
constexpr Milestone kFirstDayLong[] = {{5400, 98}, {4500, 97}};
constexpr Milestone kFirstDayShort[] = {{3600, 96}, {2700, 95}, {1800, 94}};
constexpr Milestone kSecondDay[] = {{9000, 103}, {7200, 102}, {5400, 101}, {3600, 100}, {1800, 99}};

}  // namespace

int DailyPlayEventId(double dailyOnlineSeconds) {
    return FirstPassed(dailyOnlineSeconds, kDaily);
}

int FirstDayPlayEventId(double playSeconds, int startGameTime) {
    // The long table goes first because its thresholds are higher. On the first day played, 5,000
    // s gives 97 and 4,000 s falls through to 96.
    if (const int id = FirstPassed(playSeconds, kFirstDayLong)) {
        return id;
    }
    return startGameTime == 1 ? FirstPassed(playSeconds, kFirstDayShort) : 0;
}

int SecondDayPlayEventId(double playSeconds) {
    return FirstPassed(playSeconds, kSecondDay);
}

}  // namespace game
