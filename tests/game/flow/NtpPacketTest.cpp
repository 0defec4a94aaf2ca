/*
 * Checks the SNTP packet code with no network involved: building a request, converting between
 * dates and time stamps, and deciding which replies count. Request and reply are tied together by
 * one stamp: the request's transmit time, at byte 40, must come back as the reply's origin time.
 * ReadReply therefore takes the stamp that was asked along with the bytes, and gives either a time
 * or the reason for its refusal.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/flow/ClockTestSupport.h"
#include "game/flow/NtpPacket.h"
#include "game/flow/NtpResponder.h"

namespace game::NTP {
namespace ntp_packet_test {

using test::NtpReply;
using test::Utc;

// The transmit time of the request the replies below answer.
constexpr std::uint64_t kAsked = 0xE93C4B0012345678u;

TEST(NtpPacketTest, RequestIsAVersion3ClientPacketWithItsTransmitTime) {
    // Eight different bytes make a wrong byte order show: the highest, 0x01, must land at byte 40.
    const Packet request = MakeRequest(0x0102030405060708u);
    EXPECT_EQ(request[0], 0x1B);
    for (std::size_t i = 1; i < 40; ++i) {
        EXPECT_EQ(request[i], 0) << i;
    }
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(request[40 + i], i + 1) << i;
    }
}

TEST(NtpPacketTest, RequestTimestampIsTheTimeNowWithNoiseInItsLowBits) {
    const std::uint64_t stamp = RequestTimestamp(Utc(2024, 1, 1, 0, 0, 0, 500), 0xABCD1234u);
    EXPECT_EQ(stamp >> 32, 3913056000u);
    // The upper half of the fraction keeps the 500 ms as 0x8000. Only the low 16 bits of the
    // noise, 0x1234, go in below it, which shifts the time by less than 1/65536 s.
    EXPECT_EQ(stamp & 0xFFFF0000u, 0x80000000u);
    EXPECT_EQ(stamp & 0xFFFFu, 0x1234u);
}

TEST(NtpPacketTest, TimeStampsCountFromTheirEra) {
    struct Case {
        std::uint32_t seconds, fraction;
        DateTime time;
    };
    for (const Case& c : {
             // The top bit of the seconds picks the era: from 0x80000000 on they count from 1900,
             // below that from the roll-over in 2036. Fractions are cut to whole milliseconds, so
             // 0xFFFFFFFF gives 999 and not the next second.
             Case{3913056000u, 1u << 31, Utc(2024, 1, 1, 0, 0, 0, 500)},
             Case{2208988800u, 0, Utc(1970, 1, 1)},
             Case{0x80000000u, 0, Utc(1968, 1, 20, 3, 14, 8)},
             Case{0xFFFFFFFFu, 0xFFFFFFFFu, Utc(2036, 2, 7, 6, 28, 15, 999)},
             // After the 2036 roll-over the count starts again.
             Case{0, 1, Utc(2036, 2, 7, 6, 28, 16)},
             Case{100, 0x40000000u, Utc(2036, 2, 7, 6, 29, 56, 250)},
         }) {
        EXPECT_EQ(FromNtpTimestamp(c.seconds, c.fraction), c.time) << c.seconds;
    }
}

TEST(NtpPacketTest, OnlyAnswersOfSynchronisedServersToOurRequestAreRead) {
    // The defaults make a reply that is accepted, so each case below changes just what it tests.
    const auto reply = [](std::uint8_t byte0, std::uint8_t stratum = 2,
                          std::uint64_t origin = kAsked) {
        return NtpReply(byte0, 3913056000u, 1u << 31, 48, stratum, origin);
    };
    for (const std::uint8_t byte0 : {0x1C, 0x24, 0x5C, 0x9C}) {  // versions 3, 4; leap 0, 1, 2
        EXPECT_EQ(ReadReply(reply(byte0), kAsked).time, Utc(2024, 1, 1, 0, 0, 0, 500)) << +byte0;
    }
    // Stratum 15 is the highest accepted; 16 is refused below.
    EXPECT_TRUE(ReadReply(reply(0x1C, 15), kAsked).time);
    // A longer datagram is read by its first 48 bytes.
    std::vector<std::uint8_t> longer = reply(0x1C);
    // The filler is not zero, so reading past byte 48 would be likely to change the result.
    longer.resize(68, 0xEE);
    EXPECT_EQ(ReadReply(longer, kAsked).time, Utc(2024, 1, 1, 0, 0, 0, 500));

    struct Case {
        const char* name;
        std::vector<std::uint8_t> reply;
    };
    for (const Case& c : {
             // The first byte packs leap, version and mode: 0x1D is mode 5, 0x14 is version 2 and
             // 0x2C is version 5.
             Case{"empty", {}},
             Case{"short", NtpReply(0x1C, 3913056000u, 0, 47, 2, kAsked)},
             Case{"client mode", reply(0x1B)},
             Case{"broadcast mode", reply(0x1D)},
             Case{"not synchronised", reply(0xDC)},
             Case{"version 2", reply(0x14)},
             Case{"version 5", reply(0x2C)},
             Case{"stratum 0 (kiss of death)", reply(0x1C, 0)},
             Case{"stratum 16", reply(0x1C, 16)},
             Case{"origin of another request", reply(0x1C, 2, kAsked + 1)},
             Case{"no origin", reply(0x1C, 2, 0)},
             Case{"zero transmit time", NtpReply(0x1C, 0, 0, 48, 2, kAsked)},
         }) {
        const ReplyTime read = ReadReply(c.reply, kAsked);
        EXPECT_FALSE(read.time) << c.name;
        EXPECT_FALSE(read.refusal.empty()) << c.name;
    }
}

}  // namespace ntp_packet_test
}  // namespace game::NTP
