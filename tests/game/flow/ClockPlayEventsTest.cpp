/*
 * Checks which analytics id a given play time earns and which ids one call of
 * GameClock::CheckTimeForEvent reports. The milestone functions turn seconds into an id, with 0
 * for none. The check applies one of them to today's online time and, depending on how long ago
 * the game was installed, the others to the time since installation. Analytics keeps its count and
 * last id between tests, so they are reset before a check.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "engine/core/Runtime.h"
#include "engine/io/PlayerPrefs.h"
#include "game/data/GameData.h"
#include "game/flow/ClockPlayEvents.h"
#include "game/flow/ClockTestSupport.h"
#include "game/flow/DateTimeText.h"
#include "game/flow/GameClock.h"
#include "game/services/Analytics.h"
#include "game/services/SDKManager.h"

namespace game {
namespace clock_play_events_test {

using namespace std::chrono;

// A threshold counts only once it is exceeded: 1800 seconds earn nothing, 1800.5 earn 104. The
// first-day id also depends on the day number: at 3601 seconds day 1 gets 96 and day 2 nothing,
// while from 4501 on both get the same id.
TEST(ClockPlayEventsTest, MilestonesAreTheHighestThresholdStrictlyPassed) {
    struct Case {
        double seconds;
        int daily, firstDayOnDay1, firstDayLater, secondDay;
    };
    for (const Case& c : {
             Case{0, 0, 0, 0, 0},
             Case{1800, 0, 0, 0, 0},
             Case{1800.5, 104, 94, 0, 99},
             Case{2700, 104, 94, 0, 99},
             Case{2701, 105, 95, 0, 99},
             Case{3601, 106, 96, 0, 100},
             Case{4501, 107, 97, 97, 100},
             Case{5401, 108, 98, 98, 101},
             Case{7201, 108, 98, 98, 102},
             Case{9000, 108, 98, 98, 102},
             Case{9001, 108, 98, 98, 103},
         }) {
        EXPECT_EQ(DailyPlayEventId(c.seconds), c.daily) << c.seconds;
        EXPECT_EQ(FirstDayPlayEventId(c.seconds, 1), c.firstDayOnDay1) << c.seconds;
        EXPECT_EQ(FirstDayPlayEventId(c.seconds, 2), c.firstDayLater) << c.seconds;
        EXPECT_EQ(SecondDayPlayEventId(c.seconds), c.secondDay) << c.seconds;
    }
}

// The name becomes part of the test's name, so it may hold only letters and digits. A lastId of 0
// goes with no reports.
struct ReportCase {
    const char* name;
    float dailyOnline;
    float sinceInstall;
    std::optional<int> installedHoursAgo;  // none: key absent
    int startGameTime;
    int reports;
    int lastId;
};

class ClockCheckTimeForEventTest : public testing::TestWithParam<ReportCase> {
protected:
    test::TimeZoneGuard zone{test::kUtcPlus8};
    test::ManualClock clock{test::Local(2024, 5, 10, 12)};
    engine::Runtime runtime;
};

TEST_P(ClockCheckTimeForEventTest, ReportsOneIdPerApplicableStep) {
    const ReportCase& c = GetParam();
    Analytics::ResetForTests();
    GameData::DailyOnlineTime = c.dailyOnline;
    GameData::OnlineTimeNoReset = c.sinceInstall;
    // The key is left unwritten when the case has no install time, which is different from storing
    // an unreadable text.
    if (c.installedHoursAgo) {
        engine::PlayerPrefs::SetString("InstallationTime",
                                       FormatDateTime(clock.Now() - hours{*c.installedHoursAgo}));
    }
    SDKManager& sdk = *runtime.CreateGameObject("SDKManager").AddComponent<SDKManager>();
    sdk.startGameTime = c.startGameTime;
    GameClock::CheckTimeForEvent(sdk);
    EXPECT_EQ(Analytics::eventCount(), c.reports);
    EXPECT_EQ(Analytics::lastEventId(), c.lastId);
}

// At 10 hours after installation both install steps apply: 9500 seconds earn 98 and then 103, so
// two reports with 103 last. At 30 and 47 hours only the second-day step remains, and at 49 hours
// neither. With day number 2, 2000 seconds earn no first-day id, which leaves 99 alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClockCheckTimeForEventTest,
    testing::Values(ReportCase{"TodayOnlyWithoutInstallTime", 2000, 9500, std::nullopt, 1, 1, 104},
                    ReportCase{"NothingPassed", 100, 100, 1, 1, 0, 0},
                    ReportCase{"FirstDayReportsBothInstallSteps", 0, 9500, 10, 1, 2, 103},
                    ReportCase{"SecondDayOnly", 0, 9500, 30, 2, 1, 103},
                    ReportCase{"FirstDayShortStepsNeedDayOne", 0, 2000, 10, 2, 1, 99},
                    ReportCase{"AfterTwoDaysNothing", 0, 9500, 49, 3, 0, 0},
                    ReportCase{"TodayAndSecondDay", 5500, 4000, 47, 2, 2, 100}),
    [](const testing::TestParamInfo<ReportCase>& info) { return info.param.name; });

// Today's 3000 seconds are reported as 105 before the install time is needed. The 9500 seconds
// since installation then earn nothing, because their age cannot be worked out.
TEST(ClockCheckTimeForEventBadInstallTest, UnreadableInstallTimeStopsAfterToday) {
    engine::Runtime runtime;
    Analytics::ResetForTests();
    GameData::DailyOnlineTime = 3000;
    GameData::OnlineTimeNoReset = 9500;
    engine::PlayerPrefs::SetString("InstallationTime", "last Tuesday");
    SDKManager& sdk = *runtime.CreateGameObject("SDKManager").AddComponent<SDKManager>();
    GameClock::CheckTimeForEvent(sdk);
    EXPECT_EQ(Analytics::eventCount(), 1);
    EXPECT_EQ(Analytics::lastEventId(), 105);
}

}  // namespace clock_play_events_test
}  // namespace game
