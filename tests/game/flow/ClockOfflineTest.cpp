/*
 * Checks what the game clock credits for time away, what it saves, and how it turns times into
 * stamps and texts. A test sets the static GameData fields and a manual clock, calls GameClock,
 * then reads GameData and PlayerPrefs. The last save is held as text in GameData::LastTimeStr.
 * CalOffline pays for the time since then and leaves that text alone, whereas OnInitCalOffline
 * also replaces it with the present time, so the next start does not pay for the same absence
 * again.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/io/PlayerPrefs.h"
#include "game/data/GameData.h"
#include "game/flow/ClockTestSupport.h"
#include "game/flow/DateTimeText.h"
#include "game/flow/GameClock.h"
#include "game/services/SDKManager.h"

namespace game {
namespace clock_offline_test {

using engine::PlayerPrefs;
using namespace std::chrono;
using test::Local;

// GameData is static and outlives a test, so SetUp puts back the fields that the offline credit
// reads or changes. The default cap of 14400 seconds is four hours.
class ClockOfflineTest : public testing::Test {
protected:
    void SetUp() override {
        GameData::LastTimeStr.clear();
        GameData::CampGold = 0;
        GameData::Food = 0;
        GameData::Waste = 0;
        GameData::OfflineLv = 0;
        GameData::OfflineMaxS = 14400;
        GameData::OnlineTime = 0.f;
        GameData::OfflineTime = 0.f;
    }

    // Writes the save in the stored text form, which has whole seconds. With the clock at
    // 12:00:00, 20000 seconds ago becomes "2024-05-10 06:26:40".
    void LastSavedSecondsAgo(int seconds) {
        GameData::LastTimeStr = FormatDateTime(clock.Now() - std::chrono::seconds{seconds});
    }

    // The zone must be declared before the clock: members are initialised in order of declaration,
    // and Local() in the clock's initialiser already has to see UTC+8. Destruction runs the other
    // way round, so the clock is uninstalled before the old zone returns.
    test::TimeZoneGuard zone{test::kUtcPlus8};
    test::ManualClock clock{Local(2024, 5, 10, 12)};
    engine::Runtime runtime;
};

// Of 20000 seconds only 14400 count. At offline level 0 that pays one gold per 5 seconds, 2880,
// and one food and one waste per 10 seconds, 1440 each. The capped time is also added to the
// online time: 100 + 14400 = 14500.
TEST_F(ClockOfflineTest, AbsenceAndTheCampsPayAreCappedAtTheOfflineCap) {
    GameData::OnlineTime = 100.f;
    LastSavedSecondsAgo(20000);
    GameClock::OnInitCalOffline();
    EXPECT_FLOAT_EQ(GameData::OfflineTime, 14400.f);
    EXPECT_FLOAT_EQ(GameData::OnlineTime, 14500.f);
    EXPECT_EQ(GameData::CampGold, 2880);
    EXPECT_EQ(GameData::Food, 1440);
    EXPECT_EQ(GameData::Waste, 1440);
    EXPECT_EQ(PlayerPrefs::GetInt("CampGold"), 2880);
    EXPECT_EQ(PlayerPrefs::GetInt("Food"), 1440);
    EXPECT_EQ(PlayerPrefs::GetInt("Waste"), 1440);
    EXPECT_EQ(GameData::LastTimeStr, "2024-05-10 12:00:00");
    EXPECT_EQ(PlayerPrefs::GetString("LastLoginTime"), "2024-05-10 12:00:00");
}

// The credited value is in seconds after the cap. The last three are the amounts added, not the
// resulting stock.
struct CreditCase {
    int secondsAway;
    int offlineMaxS;
    double credited;
    int campGold, food, waste;
};

class ClockCreditTest : public ClockOfflineTest, public testing::WithParamInterface<CreditCase> {};

// Starts from a stock that is not zero, to show that the pay is added and does not replace what
// was there.
TEST_P(ClockCreditTest, PaysTruncatedSharesOfTheAbsence) {
    const CreditCase& c = GetParam();
    GameData::OfflineMaxS = c.offlineMaxS;
    GameData::CampGold = 10;
    GameData::Food = 20;
    GameData::Waste = 30;
    LastSavedSecondsAgo(c.secondsAway);
    const std::string lastSave = GameData::LastTimeStr;
    EXPECT_DOUBLE_EQ(GameClock::CalOffline(), c.credited);
    EXPECT_EQ(GameData::CampGold, 10 + c.campGold);
    EXPECT_EQ(GameData::Food, 20 + c.food);
    EXPECT_EQ(GameData::Waste, 30 + c.waste);
    EXPECT_EQ(PlayerPrefs::GetInt("CampGold"), GameData::CampGold);
    EXPECT_EQ(GameData::LastTimeStr, lastSave);  // the credit alone does not restart the clock
}

// Nine seconds give 9 / 5 = 1.8, cut to 1 gold, and 9 / 10 = 0.9, cut to 0 food and waste. The
// case with 18000 shows that the cap is taken from GameData::OfflineMaxS and is not fixed at four
// hours.
INSTANTIATE_TEST_SUITE_P(Absences, ClockCreditTest,
                         testing::Values(CreditCase{3600, 14400, 3600, 720, 360, 360},
                                         CreditCase{20000, 18000, 18000, 3600, 1800, 1800},
                                         CreditCase{9, 14400, 9, 1, 0, 0},
                                         CreditCase{0, 14400, 0, 0, 0, 0}));

TEST_F(ClockOfflineTest, NoReadableLastSaveCreditsNothing) {
    for (const char* stored :
         {"", "yesterday", "2024-05-10T11:00:00", "05/10/2024 11:00:00 XM", "2024-05-10 11:00"}) {
        GameData::LastTimeStr = stored;
        EXPECT_EQ(GameClock::CalOffline(), 0) << stored;
        EXPECT_EQ(GameData::CampGold, 0);
        // Without a credit nothing is stored either, not even an unchanged stock.
        EXPECT_FALSE(PlayerPrefs::HasKey("CampGold"));
    }
    // A first start has no last save. It pays nothing but still records the present time, which
    // gives the next start something to count from.
    GameData::LastTimeStr.clear();
    GameClock::OnInitCalOffline();
    EXPECT_EQ(GameData::OfflineTime, 0.f);
    EXPECT_EQ(GameData::OnlineTime, 0.f);
    EXPECT_EQ(PlayerPrefs::GetString("LastLoginTime"), "2024-05-10 12:00:00");
}

// Earlier builds saved the time as the device culture's general date-time text.
TEST_F(ClockOfflineTest, ALastSaveInACultureTextStillCredits) {
    // All five texts mean 11:00 on 10 May, one hour before the clock. "5/10/2024" has to be read
    // month first: as 5 October it would lie in the future and pay nothing.
    for (const char* stored : {"5/10/2024 11:00:00 AM", "05/10/2024 11:00:00", "2024/5/10 11:00:00",
                               "2024/5/10 上午 11:00:00", "10.05.2024 11:00:00"}) {
        GameData::LastTimeStr = stored;
        EXPECT_EQ(GameClock::CalOffline(), 3600) << stored;
    }
}

// A clock set back, or a last save in the future or absurdly far in the past, as a new player
// meets them: nothing is taken, at most the cap is paid, and the stock never wraps or saturates.
TEST_F(ClockOfflineTest, ClockFaultsNeitherTakeNorOverpay) {
    struct Case {
        const char* what;
        std::string lastSave;
        double credited;
        int campGold, food, waste;
    };
    const std::string now = FormatDateTime(clock.Now());
    const std::vector<Case> cases = {
        {"an hour ahead", FormatDateTime(clock.Now() + hours{1}), 0, 0, 0, 0},
        {"nine seconds ahead", FormatDateTime(clock.Now() + seconds{9}), 0, 0, 0, 0},
        {"the last day of 9999", "9999-12-31 23:59:59", 0, 0, 0, 0},
        {"the first day of year 1", "0001-01-01 00:00:00", 14400, 2880, 1440, 1440},
        {"a year ago", FormatDateTime(clock.Now() - days{365}), 14400, 2880, 1440, 1440},
        {"just now", now, 0, 0, 0, 0},
    };
    // The stock, the online time and the last save are set afresh in each pass, because
    // OnInitCalOffline changes them.
    for (const Case& c : cases) {
        GameData::CampGold = 57;
        GameData::Food = 20;
        GameData::Waste = 30;
        GameData::OnlineTime = 900.f;
        GameData::LastTimeStr = c.lastSave;
        GameClock::OnInitCalOffline();
        EXPECT_DOUBLE_EQ(GameData::OfflineTime, c.credited) << c.what;
        EXPECT_FLOAT_EQ(GameData::OnlineTime, 900.f + static_cast<float>(c.credited)) << c.what;
        EXPECT_EQ(GameData::CampGold, 57 + c.campGold) << c.what;
        EXPECT_EQ(GameData::Food, 20 + c.food) << c.what;
        EXPECT_EQ(GameData::Waste, 30 + c.waste) << c.what;
        EXPECT_EQ(PlayerPrefs::GetInt("CampGold"), GameData::CampGold) << c.what;
        EXPECT_EQ(PlayerPrefs::GetInt("Food"), GameData::Food) << c.what;
        EXPECT_EQ(PlayerPrefs::GetInt("Waste"), GameData::Waste) << c.what;
        EXPECT_EQ(PlayerPrefs::GetString("LastLoginTime"), now) << "the clock restarts from now";
    }
    // A stock already at the top of the range stays there instead of wrapping.
    GameData::CampGold = INT_MAX - 5;
    GameData::LastTimeStr = "0001-01-01 00:00:00";
    // The pay would be 2880 gold, but only 5 more fit into an int. The returned seconds are still
    // the full cap.
    EXPECT_EQ(GameClock::CalOffline(), 14400);
    EXPECT_EQ(GameData::CampGold, INT_MAX);
}

// The wall clock moves from 01:30 to 03:30, but the hour from 02:00 to 03:00 is skipped that
// night. Only 3600 seconds really pass, which pays 720 gold; subtracting the wall times would give
// 7200 seconds.
TEST_F(ClockOfflineTest, AbsenceAcrossADaylightSavingChangeIsRealTime) {
    const test::TimeZoneGuard europe(test::kCentralEurope);
    GameData::LastTimeStr = "2024-03-31 01:30:00";
    // Has to follow the guard, so that Local() converts with the Central European rules.
    clock.Set(Local(2024, 3, 31, 3, 30));
    EXPECT_EQ(GameClock::CalOffline(), 3600);
    EXPECT_EQ(GameData::CampGold, 720);
}

// Fractions are cut, not rounded: 123.9 is stored as 123. The ad count comes from the SDKManager
// passed in, the other counters from GameData. Saving also moves the last save to the present
// time.
TEST_F(ClockOfflineTest, SaveStoresTruncatedCountersQuestAndAdCount) {
    SDKManager& sdk = *runtime.CreateGameObject("SDKManager").AddComponent<SDKManager>();
    sdk.dailyAdTime = 3;
    GameData::OnlineTime = 123.9f;
    GameData::DailyOnlineTime = 50.5f;
    GameData::OnlineTimeNoReset = 9999.99f;
    GameData::curQuestPro = 7;
    GameClock::SaveData(sdk);
    EXPECT_EQ(PlayerPrefs::GetInt("OnlineTime"), 123);
    EXPECT_EQ(PlayerPrefs::GetInt("DailyOnlineTime"), 50);
    EXPECT_EQ(PlayerPrefs::GetInt("OnlineTimeNoReset"), 9999);
    EXPECT_EQ(PlayerPrefs::GetInt("QuestPro"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("DailyADTimeEvent"), 3);
    EXPECT_EQ(PlayerPrefs::GetString("LastLoginTime"), "2024-05-10 12:00:00");
    EXPECT_EQ(GameData::LastTimeStr, "2024-05-10 12:00:00");

    // The next start credits the time since this save.
    clock.Advance(hours{1});
    GameClock::OnInitCalOffline();
    EXPECT_FLOAT_EQ(GameData::OfflineTime, 3600.f);
}

// Since the time of the last save is not written, an automatic save does not shorten the absence
// paid at the next start.
TEST_F(ClockOfflineTest, AutoSaveStoresOnlyTheChestTimer) {
    GameData::OnlineTime = 61.7f;
    GameData::DailyOnlineTime = 5.f;
    GameClock::AutoSave();
    EXPECT_EQ(PlayerPrefs::GetInt("OnlineTime"), 61);
    EXPECT_FALSE(PlayerPrefs::HasKey("DailyOnlineTime"));
    EXPECT_FALSE(PlayerPrefs::HasKey("LastLoginTime"));
}

// 499 milliseconds round down and 500 round up. Half a second before 1970 is -0.5 and gives -1, so
// halves round away from zero on both sides. In the last check, 08:00 local time at UTC+8 is
// midnight in universal time.
TEST_F(ClockOfflineTest, TimeStampIsUnixSecondsRoundedToNearest) {
    EXPECT_EQ(GameClock::GetTimeStamp(test::Utc(2024, 1, 1)), 1704067200);
    EXPECT_EQ(GameClock::GetTimeStamp(test::Utc(2024, 1, 1, 0, 0, 0, 499)), 1704067200);
    EXPECT_EQ(GameClock::GetTimeStamp(test::Utc(2024, 1, 1, 0, 0, 0, 500)), 1704067201);
    EXPECT_EQ(GameClock::GetTimeStamp(test::Utc(1969, 12, 31, 23, 59, 59, 500)), -1);
    EXPECT_EQ(GameClock::GetTimeStamp(*ParseDateTime("2024-01-01 08:00:00")), 1704067200);
}

// 3725 seconds are 1 hour, 2 minutes and 5 seconds. Hours are not padded and start again at 60, so
// 216000 seconds show as zero. Hidden seconds are dropped, not rounded: 216061 gives "0:01".
// Negative input shows as zero.
TEST(ClockTextTest, HoursMinutesSecondsWithHoursWrappingAt60) {
    struct Case {
        std::int64_t seconds;
        bool showSeconds;
        const char* text;
    };
    for (const Case& c : {
             Case{3725, true, "1:02:05"},
             Case{3725, false, "1:02"},
             Case{59, true, "0:00:59"},
             Case{0, false, "0:00"},
             Case{36000, true, "10:00:00"},
             Case{215999, true, "59:59:59"},
             Case{216000, true, "0:00:00"},
             Case{216000 + 61, false, "0:01"},
             Case{-5, true, "0:00:00"},
         }) {
        EXPECT_EQ(GameClock::ToDataTime(c.seconds, c.showSeconds), c.text) << c.seconds;
    }
}

}  // namespace clock_offline_test
}  // namespace game
