/*
 * Checks the conversions between instants, calendar dates and their texts. ParseDateTime accepts
 * one exact stored form, ParseSavedDateTime also the forms of several cultures, and two further
 * parsers read dates alone. What a parser refuses comes back as an empty optional, so lists of
 * accepted texts stand beside lists of refused ones. The results depend on the time zone of the
 * process, which a TimeZoneGuard has to set before the first conversion.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "game/flow/ClockTestSupport.h"
#include "game/flow/DateTimeCulture.h"
#include "game/flow/DateTimeLocal.h"
#include "game/flow/DateTimeText.h"

namespace game {
namespace date_time_text_test {

using namespace std::chrono;
using test::Local;
using test::Utc;

class DateTimeTextTest : public testing::Test {
protected:
    test::TimeZoneGuard zone{test::kUtcPlus8};
};

// The 750 milliseconds are dropped, not rounded up, so the text reads back as the whole second.
// The local text is eight hours ahead of universal time, which can change the date and even the
// year: 16:00 on 31 December becomes midnight on 1 January.
TEST_F(DateTimeTextTest, StoredFormIsLocalTimeAndReadsBackToTheSecond) {
    const DateTime instant = Utc(2024, 1, 1, 0, 0, 0, 750);
    EXPECT_EQ(FormatDateTime(instant), "2024-01-01 08:00:00");
    EXPECT_EQ(ParseDateTime("2024-01-01 08:00:00"), Utc(2024, 1, 1));
    EXPECT_EQ(FormatDateTime(Utc(2023, 12, 31, 16)), "2024-01-01 00:00:00");
    EXPECT_EQ(ParseDateTime("2024-02-29 23:59:59"), Utc(2024, 2, 29, 15, 59, 59));
    EXPECT_EQ(ParseDateTime("0001-01-01 08:00:00"), kMinDateTime);
}

// The refused texts cover a wrong shape, such as missing parts, single digits or outer spaces, and
// values out of range, such as 29 February in a common year, year 0, hour 24 or second 60.
TEST_F(DateTimeTextTest, AnythingButTheExactStoredFormIsRefused) {
    for (const char* text : {
             "",
             "2024-01-01",
             "2024-01-01 08:00",
             "2024-1-01 08:00:00",
             "2024-01-01T08:00:00",
             " 2024-01-01 08:00:00",
             "2024-01-01 08:00:00 ",
             "2024/01/01 08:00:00",
             "2024-02-30 08:00:00",
             "2023-02-29 08:00:00",
             "2024-13-01 08:00:00",
             "2024-00-10 08:00:00",
             "2024-01-00 08:00:00",
             "0000-01-01 08:00:00",
             "2024-01-01 24:00:00",
             "2024-01-01 23:60:00",
             "2024-01-01 23:59:60",
             "2024-0a-01 08:00:00",
             "+024-01-01 08:00:00",
             "1/1/2024 8:00:00 AM",
             "01/01/2024 08:00:00",
         }) {
        EXPECT_FALSE(ParseDateTime(text)) << '"' << text << '"';
    }
}

TEST_F(DateTimeTextTest, SavedTimesReadTheStoredFormAndCultureTexts) {
    // On the 12-hour clock 12 AM is hour 0 and 12 PM stays 12, while 9 PM becomes 21. The Chinese
    // markers for morning and afternoon stand before the time and work the same way. "25/12/2026"
    // is read day first because 25 cannot be a month.
    const struct {
        const char* text;
        DateTime local;
    } read[] = {
        {"2026-12-25 09:15:42", Local(2026, 12, 25, 9, 15, 42)},
        {"12/25/2026 9:15:42 AM", Local(2026, 12, 25, 9, 15, 42)},
        {"12/25/2026 9:15:42 PM", Local(2026, 12, 25, 21, 15, 42)},
        {"12/25/2026 12:05:00 AM", Local(2026, 12, 25, 0, 5)},
        {"12/25/2026 12:05:00 PM", Local(2026, 12, 25, 12, 5)},
        {"12/25/2026 09:15:42", Local(2026, 12, 25, 9, 15, 42)},
        {"2026/12/25 9:15:42", Local(2026, 12, 25, 9, 15, 42)},
        {"2026/12/25 下午 9:15:42", Local(2026, 12, 25, 21, 15, 42)},
        {"2026/12/25 上午 12:00:00", Local(2026, 12, 25)},
        {"2026/1/5 9:05", Local(2026, 1, 5, 9, 5)},
        {"25.12.2026 09:15:42", Local(2026, 12, 25, 9, 15, 42)},
        {"25/12/2026 09:15:42", Local(2026, 12, 25, 9, 15, 42)},
        {"1/2/2026 3:04:05 AM", Local(2026, 1, 2, 3, 4, 5)},  // month first where both fit
    };
    for (const auto& c : read) {
        EXPECT_EQ(ParseSavedDateTime(c.text), c.local) << c.text;
    }
    // With a marker the hour must be 1 to 12, so both 13 PM and 0 AM fail. "13/25/2026" fits
    // neither order, and a doubled space, a marker joined to the time or mixed separators are
    // refused too.
    for (const char* text :
         {"", "12/25/2026", "13/25/2026 9:15:42", "12/25/2026 13:15:42 PM", "12/25/2026 0:15:42 AM",
          "2026/02/30 9:00:00", "12/25/26 9:15:42", "12/25/2026 9:15:42 XM", "12/25/2026 24:00:00",
          "12/25/2026 9:60:00", "2026/12/25  9:15:42", "2026/12/25 9:15:42 ", "0000/01/01 0:00:00",
          "2026/12/25 下午9:15:42", "12-25/2026 9:15:42"}) {
        EXPECT_FALSE(ParseSavedDateTime(text)) << '"' << text << '"';
    }
}

// Having eight characters is not enough: a sign, a space or a letter among them is refused, as is
// 29 February 2023.
TEST_F(DateTimeTextTest, CompactDateIsEightDigitsOfARealDate) {
    EXPECT_EQ(FormatCompactDate(year{2024} / March / 5), "20240305");
    EXPECT_EQ(ParseCompactDate("20240229"), year{2024} / February / 29);
    for (const char* text : {"", "2024022", "202402290", "20230229", "20241301", "20240100",
                             "00000101", "2024-3-5", "abcdefgh", "2024 305", "-2024030"}) {
        EXPECT_FALSE(ParseCompactDate(text)) << '"' << text << '"';
    }
}

// Slashes mean month first and dashes mean year first; other pairings are refused. The time may be
// odd, as in "00:00:00 AM", but a letter directly after the date is not accepted.
TEST_F(DateTimeTextTest, LeadingDateReadsEitherDateOrderAndIgnoresTheTime) {
    EXPECT_EQ(ParseLeadingDate("11/30/2018 00:00:00 AM"), year{2018} / November / 30);
    EXPECT_EQ(ParseLeadingDate("2018-11-30 10:20:30"), year{2018} / November / 30);
    EXPECT_EQ(ParseLeadingDate("2018-11-30"), year{2018} / November / 30);
    for (const char* text : {"", "13/30/2018 00:00:00 AM", "11/31/2018", "2018-11-30X", "2018-11-3",
                             "30.11.2018", "11-30-2018"}) {
        EXPECT_FALSE(ParseLeadingDate(text)) << '"' << text << '"';
    }
}

// The offset is one hour in winter and two in summer, so 22:30 in universal time on 1 July is
// already 2 July locally. At 01:00 universal time on the day of the change the local clock shows
// 03:00.
TEST(DateTimeLocalTest, DaylightSavingChangesTheOffsetNotTheInstant) {
    const test::TimeZoneGuard zone(test::kCentralEurope);
    // Clocks go from 02:00 to 03:00 on 2024-03-31: one hour passes between 01:30 and 03:30.
    EXPECT_EQ(Local(2024, 3, 31, 3, 30) - Local(2024, 3, 31, 1, 30), hours{1});
    EXPECT_EQ(Local(2024, 3, 31, 1, 30), Utc(2024, 3, 31, 0, 30));
    EXPECT_EQ(Local(2024, 7, 1, 12), Utc(2024, 7, 1, 10));
    EXPECT_EQ(LocalDate(Utc(2024, 7, 1, 22, 30)), year{2024} / July / 2);
    EXPECT_EQ(FormatDateTime(Utc(2024, 3, 31, 1, 0)), "2024-03-31 03:00:00");
}

}  // namespace date_time_text_test
}  // namespace game
