#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "game/flow/Clock.h"

namespace game::NTP {

inline constexpr std::size_t kPacketSize = 48;
using Packet = std::array<std::uint8_t, kPacketSize>;

// The SNTP client request: all zero but byte 0 = 0x1B (leap 0, version 3, mode 3 = client).
Packet MakeRequest();

// The instant of an NTP time stamp: whole seconds and a fraction in units of 2^-32 s, counted
// from 1900-01-01 00:00 UTC when the seconds' top bit is set, else from 2036-02-07 06:28:16 UTC
// (the next era), read to the millisecond.
DateTime FromNtpTimestamp(std::uint32_t seconds, std::uint32_t fraction);

// The server's transmit time from a reply, or why the reply is refused.
struct ReplyTime {
    std::optional<DateTime> time;
    std::string_view refusal;
};

// Refuses replies shorter than a packet, not in server mode (4), or with a zero transmit time.
ReplyTime ReadReply(std::span<const std::uint8_t> reply);

}  // namespace game::NTP
