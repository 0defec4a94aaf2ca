#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/flow/ClockTestSupport.h"
#include "game/flow/NtpPacket.h"
#include "game/flow/NtpResponder.h"

namespace game::NTP {
namespace {

using test::NtpReply;
using test::Utc;

TEST(NtpPacketTest, RequestIsAVersion3ClientPacket) {
    const Packet request = MakeRequest();
    EXPECT_EQ(request[0], 0x1B);
    for (std::size_t i = 1; i < request.size(); ++i) {
        EXPECT_EQ(request[i], 0) << i;
    }
}

TEST(NtpPacketTest, TimeStampsCountFromTheirEra) {
    struct Case {
        std::uint32_t seconds, fraction;
        DateTime time;
    };
    for (const Case& c : {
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

TEST(NtpPacketTest, OnlyFullServerRepliesWithATimeAreRead) {
    const std::vector<std::uint8_t> good = NtpReply(0x1C, 3913056000u, 1u << 31);
    EXPECT_EQ(ReadReply(good).time, Utc(2024, 1, 1, 0, 0, 0, 500));
    // A longer datagram is read by its first 48 bytes.
    std::vector<std::uint8_t> longer = good;
    longer.resize(68, 0xEE);
    EXPECT_EQ(ReadReply(longer).time, Utc(2024, 1, 1, 0, 0, 0, 500));

    struct Case {
        const char* name;
        std::vector<std::uint8_t> reply;
    };
    for (const Case& c : {
             Case{"empty", {}},
             Case{"short", NtpReply(0x1C, 3913056000u, 0, 47)},
             Case{"client mode", NtpReply(0x1B, 3913056000u, 0)},
             Case{"broadcast mode", NtpReply(0x1D, 3913056000u, 0)},
             Case{"zero transmit time", NtpReply(0x1C, 0, 0)},
         }) {
        const ReplyTime read = ReadReply(c.reply);
        EXPECT_FALSE(read.time) << c.name;
        EXPECT_FALSE(read.refusal.empty()) << c.name;
    }
}

}  // namespace
}  // namespace game::NTP
