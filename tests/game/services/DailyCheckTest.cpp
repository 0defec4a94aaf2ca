/*
 * Drives SDKManager's daily check with a hand-set clock and hand-stored PlayerPrefs.
 * CheckLastLogIn compares the stored LAST_LOGIN with today and returns 1 for yesterday, 0 for
 * today and -1 otherwise. CheckDailyReset clears the daily counters on a new day or loads them on
 * the same one, and leaves today's date in LAST_LOGIN, so the order of the two calls matters.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/io/PlayerPrefs.h"
#include "game/data/ExcelData/FBEvent.h"
#include "game/data/GameData.h"
#include "game/data/tables/SheetReader.h"
#include "game/flow/ClockTestSupport.h"
#include "game/services/SDKManager.h"

namespace game {
namespace daily_check_test {

using engine::PlayerPrefs;
using namespace std::chrono;

// Row a4 is the one with RangeType 0 and serves as the control that a reset must not touch. Rows
// a2 and a3 have RangeType 1 like a1 and a5, yet are expected to keep their counts.
ExcelData::FBEvent EventTable() {
    const nlohmann::json file = {
        {"FBEventT",
         {
             {{"Id", 1},
              {"Name", "1_login_day"},
              {"Event", "Login"},
              {"ID", "a1"},
              {"RangeType", 1}},
             {{"Id", 2},
              {"Name", "1_video_act_3"},
              {"Event", "Video3"},
              {"ID", "a2"},
              {"RangeType", 1}},
             {{"Id", 3},
              {"Name", "1_playing_10"},
              {"Event", "Play10"},
              {"ID", "a3"},
              {"RangeType", 1}},
             {{"Id", 4},
              {"Name", "1_level_5"},
              {"Event", "Level5"},
              {"ID", "a4"},
              {"RangeType", 0}},
             {{"Id", 5}, {"Name", "1_win_daily"}, {"Event", "Win"}, {"ID", "a5"}, {"RangeType", 1}},
         }},
    };
    return ExcelData::FBEvent(tables::ReadRows<ExcelData::FBEventT>(
        file, tables::SheetPlace{"FBEvent.json", "FBEventT"}));
}

class DailyCheckTest : public testing::Test {
protected:
    // These counters are static, so values from an earlier test in the same process would
    // otherwise carry over.
    void SetUp() override {
        GameData::DailyOnlineTime = 0.f;
        GameData::DailyGoldCost = 0;
    }

    // Yesterday's counters as the last session left them.
    void StoreYesterdaysCounters() {
        PlayerPrefs::SetString("LAST_LOGIN", "20240509");
        PlayerPrefs::SetInt("StartGameTime", 1);
        PlayerPrefs::SetInt("DailyOnlineTime", 500);
        PlayerPrefs::SetInt("DailyADTimeEvent", 4);
        PlayerPrefs::SetInt("DailyGoldCost", 900);
        // The ids match those in EventTable. A count of 6 is nonzero, so a reset counter can be
        // told from an untouched one.
        for (const char* id : {"a1", "a2", "a3", "a4", "a5"}) {
            PlayerPrefs::SetInt(std::string("DailyEvent_") + id, 6);
        }
    }

    // Declaration order matters: the zone is fixed before the clock's local start time is worked
    // out, and the runtime exists before SDKManager is added to it. Fixing the zone keeps midnight
    // independent of the machine's own setting.
    test::TimeZoneGuard zone{test::kUtcPlus8};
    // Five minutes after midnight.
    test::ManualClock clock{test::Local(2024, 5, 10, 0, 5)};
    engine::Runtime runtime;
    SDKManager& sdk = *runtime.CreateGameObject("SDKManager").AddComponent<SDKManager>();
    const ExcelData::FBEvent events = EventTable();
};

TEST_F(DailyCheckTest, NextDayResetsTheDailyCountersAndCountsTheDay) {
    StoreYesterdaysCounters();
    // This has to come before CheckDailyReset, which stores today's date and would turn the answer
    // into 0.
    ASSERT_EQ(sdk.CheckLastLogIn(), 1);
    sdk.CheckDailyReset(events);

    EXPECT_EQ(GameData::DailyOnlineTime, 0.f);
    // The default of -1 makes a missing key fail, so the zero must really have been written to
    // storage.
    EXPECT_EQ(PlayerPrefs::GetInt("DailyOnlineTime", -1), 0);
    EXPECT_EQ(sdk.dailyAdTime, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("DailyADTimeEvent", -1), 0);
    EXPECT_EQ(GameData::DailyGoldCost, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("DailyGoldCost", -1), 0);
    EXPECT_EQ(sdk.startGameTime, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("StartGameTime"), 2);
    EXPECT_TRUE(sdk.isInTwoDay);
    EXPECT_EQ(PlayerPrefs::GetString("LAST_LOGIN"), "20240510");
    // Daily events restart, except the video and play-time ones; other events are left alone.
    EXPECT_EQ(PlayerPrefs::GetInt("DailyEvent_a1"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("DailyEvent_a2"), 6);
    EXPECT_EQ(PlayerPrefs::GetInt("DailyEvent_a3"), 6);
    EXPECT_EQ(PlayerPrefs::GetInt("DailyEvent_a4"), 6);
    EXPECT_EQ(PlayerPrefs::GetInt("DailyEvent_a5"), 0);
}

TEST_F(DailyCheckTest, SameDayLoadsTheCountersInsteadOfResetting) {
    StoreYesterdaysCounters();
    // This first check falls on the new day: it resets the counters, raises StartGameTime from 1
    // to 2 and stores today's date, so the second check below finds the same day.
    sdk.CheckDailyReset(events);
    // Play on, then save, then start again later the same day.
    sdk.dailyAdTime = 2;
    sdk.SaveData();
    // Storage now differs from the zeros the reset left in GameData, so the 60 and 150 expected
    // below can come only from loading.
    PlayerPrefs::SetInt("DailyOnlineTime", 60);
    PlayerPrefs::SetInt("DailyGoldCost", 150);
    // Twenty hours on from 00:05 is 20:05, still the same calendar day.
    clock.Advance(hours{20});

    ASSERT_EQ(sdk.CheckLastLogIn(), 0);
    sdk.CheckDailyReset(events);
    EXPECT_EQ(sdk.dailyAdTime, 2);
    EXPECT_EQ(GameData::DailyOnlineTime, 60.f);
    EXPECT_EQ(GameData::DailyGoldCost, 150);
    // The count stays at 2, because another start on the same day is not another day.
    EXPECT_EQ(sdk.startGameTime, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("StartGameTime"), 2);
    EXPECT_EQ(PlayerPrefs::GetString("LAST_LOGIN"), "20240510");
}

TEST_F(DailyCheckTest, DayChangeOfTheStoredDate) {
    struct Case {
        const char* lastLogin;
        int result;
    };
    // The stored date must be eight digits naming a real day: seven or nine digits, dashes and 30
    // February give -1, just like a future date or one more than a day old. A result of -1
    // therefore covers both a gap and a missing or damaged value.
    for (const Case& c : {
             Case{"20240509", 1},   // yesterday
             Case{"20240510", 0},   // today
             Case{"20240507", -1},  // three days old
             Case{"20240430", -1},
             Case{"20240511", -1},  // tomorrow
             Case{"20250101", -1},
             Case{"", -1},
             Case{"garbage", -1},
             Case{"2024059", -1},
             Case{"202405090", -1},
             Case{"20240230", -1},
             Case{"2024-05-09", -1},
         }) {
        PlayerPrefs::SetString("LAST_LOGIN", c.lastLogin);
        EXPECT_EQ(sdk.CheckLastLogIn(), c.result) << '"' << c.lastLogin << '"';
    }
}

TEST_F(DailyCheckTest, MidnightSeparatesTheDays) {
    clock.Set(test::Local(2024, 5, 9, 23, 59, 59));
    // Stores the day that is about to end. One second later the date has changed, so the result is
    // 1 although hardly any time has passed. It remains 1 for 24 hours less a millisecond, and the
    // last millisecond makes the stored date two days old. Calendar days count, not elapsed hours.
    sdk.CheckDailyReset(events);
    EXPECT_EQ(sdk.CheckLastLogIn(), 0);
    clock.Advance(seconds{1});
    EXPECT_EQ(sdk.CheckLastLogIn(), 1);
    clock.Advance(hours{24} - milliseconds{1});
    EXPECT_EQ(sdk.CheckLastLogIn(), 1);
    clock.Advance(milliseconds{1});
    EXPECT_EQ(sdk.CheckLastLogIn(), -1);
}

TEST_F(DailyCheckTest, OnlyANextDayEarlyInPlayMarksTheSecondDay) {
    struct Case {
        const char* lastLogin;
        int startGameTime;
        bool isInTwoDay;
    };
    // The flag needs both yesterday's date and a low stored count: yesterday with 0 sets it,
    // yesterday with 2 does not, and neither does a gap with 1. The count itself goes up by one in
    // each case, whether or not days were missed.
    for (const Case& c : {
             Case{"", 0, false},          // first start
             Case{"20240509", 0, true},   // a first day with no count behind it
             Case{"20240509", 2, false},  // third day
             Case{"20240507", 1, false},  // a gap
             Case{"not a date", 1, false},
         }) {
        // Cleared by hand so that a true from one case cannot pass for the result of the next.
        sdk.isInTwoDay = false;
        PlayerPrefs::SetString("LAST_LOGIN", c.lastLogin);
        PlayerPrefs::SetInt("StartGameTime", c.startGameTime);
        sdk.CheckDailyReset(events);
        EXPECT_EQ(sdk.startGameTime, c.startGameTime + 1) << '"' << c.lastLogin << '"';
        EXPECT_EQ(sdk.isInTwoDay, c.isInTwoDay) << '"' << c.lastLogin << '"';
        EXPECT_EQ(PlayerPrefs::GetString("LAST_LOGIN"), "20240510");
    }
}

TEST_F(DailyCheckTest, OneInstanceSurvivesAndASecondCopyIsDestroyed) {
    SDKManager& instance = SDKManager::Instance();
    EXPECT_EQ(&instance, &sdk);
    EXPECT_EQ(&SDKManager::Instance(), &sdk);
    // A Ref can still be compared with null after its object is destroyed, where a plain reference
    // would dangle. The copy is looked at after a full frame, which leaves time for its removal to
    // take effect.
    const engine::Ref<SDKManager> copy =
        runtime.CreateGameObject("copy").AddComponent<SDKManager>();
    runtime.Frame(0.016f);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(&SDKManager::Instance(), &sdk);
}

}  // namespace daily_check_test
}  // namespace game
