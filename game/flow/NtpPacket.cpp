#include "game/flow/NtpPacket.h"

namespace game::NTP {

using namespace std::chrono;

namespace {

constexpr std::uint8_t kClientRequest = 0x1B;
constexpr std::uint8_t kServerMode = 4;
constexpr std::size_t kTransmitSeconds = 40;
constexpr std::size_t kTransmitFraction = 44;

constexpr sys_seconds kEra0{sys_days{year{1900} / January / 1}};
constexpr sys_seconds kEra1 = kEra0 + seconds{std::int64_t{1} << 32};

std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
           std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
}

}  // namespace

Packet MakeRequest() {
    Packet request{};
    request[0] = kClientRequest;
    return request;
}

DateTime FromNtpTimestamp(std::uint32_t seconds, std::uint32_t fraction) {
    const sys_seconds era = (seconds & 0x80000000u) != 0 ? kEra0 : kEra1;
    const std::int64_t ms = std::int64_t{seconds} * 1000 +
                            static_cast<std::int64_t>((std::uint64_t{fraction} * 1000) >> 32);
    return DateTime{era} + milliseconds{ms};
}

ReplyTime ReadReply(std::span<const std::uint8_t> reply) {
    if (reply.size() < kPacketSize) {
        return {std::nullopt, "the reply is shorter than 48 bytes"};
    }
    if ((reply[0] & 7) != kServerMode) {
        return {std::nullopt, "the reply is not in server mode"};
    }
    const std::uint32_t seconds = BigEndian32(reply, kTransmitSeconds);
    const std::uint32_t fraction = BigEndian32(reply, kTransmitFraction);
    if (seconds == 0 && fraction == 0) {
        return {std::nullopt, "the reply has no transmit time"};
    }
    return {FromNtpTimestamp(seconds, fraction), {}};
}

}  // namespace game::NTP
