/*
 * Checks the text helpers behind the countdown, the shortened numbers and the version comparison.
 * Each test walks its own table of inputs and expected results, with no fixture or shared state,
 * so a new case is just a new row.
 */
#include <gtest/gtest.h>

#include "game/services/TaptapManager.h"
#include "game/services/TaptapText.h"

namespace game {
namespace taptap_text_test {

TEST(TaptapTextTest, CountdownShowsHoursMinutesAndSeconds) {
    struct Case {
        std::int64_t seconds;
        const char* text;
    };
    // Hours are neither padded nor wrapped into days: 129600 / 3600 gives 36. For 3725 the rest
    // after one hour is 125, which gives 02:05. Negative time shows as zero.
    for (const Case& c : {Case{108000, "倒计时:30:00:00"}, Case{129600, "倒计时:36:00:00"},
                          Case{3725, "倒计时:1:02:05"}, Case{59, "倒计时:0:00:59"},
                          Case{600, "倒计时:0:10:00"}, Case{-5, "倒计时:0:00:00"}}) {
        EXPECT_EQ(taptap_text::Countdown(c.seconds), c.text) << c.seconds;
    }
}

TEST(TaptapTextTest, LargeNumbersGetAUnit) {
    struct Case {
        double number;
        const char* text;
    };
    // Below 1000 the fraction is cut, so 999.9 must not become 1000. K keeps two decimals and the
    // larger units one; 4.25e12 shows 4.2T, not 4.3T.
    for (const Case& c :
         {Case{999.9, "999"}, Case{0, "0"}, Case{1500, "1.50K"}, Case{2500000, "2.5M"},
          Case{3e9, "3.0B"}, Case{4.25e12, "4.2T"}, Case{1e15, "1.0Q"}, Case{7.5e18, "7.5U"}}) {
        EXPECT_EQ(TaptapManager::number_string_convert(c.number), c.text) << c.number;
    }
}

TEST(TaptapTextTest, VersionsCompareAsNumbersPartByPart) {
    struct Case {
        const char* current;
        const char* newest;
        bool newer;
    };
    // As plain text "1.10.0" would sort before "1.9.9", hence the numeric comparison. A newest
    // version that is empty, has a bad part or overflows a 32-bit number never counts as newer,
    // and neither does an extra fourth part.
    const Case cases[] = {
        {"1.2.3", "1.2.10", true},  {"1.2.10", "1.2.3", false}, {"1.2.3", "1.2.3", false},
        {"1.9.9", "1.10.0", true},  {"1.10.0", "2.0.0", true},  {"1.2.3", "1.2.3.1", false},
        {"1.2.3", "", false},       {"1.2.3", "1.2", false},    {"1.2.3", "1.2.x", false},
        {"1.2.3", "-1.2.3", false}, {"1.2.3", "1..3", false},   {"1.2.3", "99999999999.0.0", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(taptap_text::IsNewerVersion(c.current, c.newest), c.newer)
            << c.current << " against " << c.newest;
    }
}

}  // namespace taptap_text_test
}  // namespace game
