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

// The SNTP client request: byte 0 = 0x1B (leap 0, version 3, mode 3 = client) and the transmit
// time stamp `transmit` in bytes 40-47, which a server echoes as its reply's origin time; the
// rest zero.
Packet MakeRequest(std::uint64_t transmit);

// A request's transmit time stamp: `now` in NTP form (seconds since 1900 in the high 32 bits)
// with `noise` in the low bits of the fraction, so that a reply cannot be forged without seeing
// the request.
std::uint64_t RequestTimestamp(DateTime now, std::uint32_t noise);

// The instant of an NTP time stamp: whole seconds and a fraction in units of 2^-32 s, counted
// from 1900-01-01 00:00 UTC when the seconds' top bit is set, else from 2036-02-07 06:28:16 UTC
// (the next era), read to the millisecond.
DateTime FromNtpTimestamp(std::uint32_t seconds, std::uint32_t fraction);

// The server's transmit time from a reply, or why the reply is refused.
struct ReplyTime {
    std::optional<DateTime> time;
    std::string_view refusal;
};

// Refuses replies shorter than a packet, not in server mode (4), of another version than 3 or 4,
// from a server that is not synchronised (leap indicator 3) or of a stratum outside 1 to 15,
// whose origin time is not `requestTransmit` (not an answer to our request), or with a zero
// transmit time.
ReplyTime ReadReply(std::span<const std::uint8_t> reply, std::uint64_t requestTransmit);

}  // namespace game::NTP
