/*
 * Builds the request packet and its time stamp, and checks a reply before turning its transmit
 * time into a DateTime. The stamp from RequestTimestamp goes into the packet through MakeRequest
 * and must be handed unchanged to ReadReply, which looks for it in the reply's origin field.
 * Multi-byte fields are big-endian, and the functions keep no state.
 */
#include "game/flow/NtpPacket.h"

namespace game::NTP {

using namespace std::chrono;

namespace {

constexpr std::uint8_t kClientRequest = 0x1B;
constexpr std::uint8_t kServerMode = 4;
constexpr std::uint8_t kUnsynchronised = 3;
constexpr int kMaxStratum = 15;
constexpr std::size_t kStratum = 1;
constexpr std::size_t kOrigin = 24;
constexpr std::size_t kTransmitSeconds = 40;
constexpr std::size_t kTransmitFraction = 44;
// The fraction bits a request's time stamp gives to noise (2^-16 s, far below its precision).
constexpr std::uint64_t kNoiseMask = 0xFFFF;

constexpr sys_seconds kEra0{sys_days{year{1900} / January / 1}};
constexpr sys_seconds kEra1 = kEra0 + seconds{std::int64_t{1} << 32};

// Does no bounds check: the caller must make sure that bytes at to at + 3 exist.
std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
           std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
}

std::uint64_t BigEndian64(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::uint64_t{BigEndian32(bytes, at)} << 32 | BigEndian32(bytes, at + 4);
}

}  // namespace

Packet MakeRequest(std::uint64_t transmit) {
    Packet request{};
    request[0] = kClientRequest;
    for (std::size_t i = 0; i < 8; ++i) {
        // Highest byte first: i = 0 shifts by 56 and i = 7 by 0, so the loop runs on from the
        // seconds into the fraction at byte 44.
        request[kTransmitSeconds + i] = static_cast<std::uint8_t>(transmit >> (56 - 8 * i));
    }
    return request;
}

std::uint64_t RequestTimestamp(DateTime now, std::uint32_t noise) {
    const auto sinceEra = now - DateTime{kEra0};
    // Rounds down, not toward zero, so the remainder is not negative even for an instant before
    // 1900.
    const auto whole = floor<seconds>(sinceEra);
    // The remainder is taken as milliseconds: 500 gives 500 * 2^32 / 1000 = 0x80000000, half a
    // second.
    const std::uint64_t fraction =
        (static_cast<std::uint64_t>((sinceEra - whole).count()) << 32) / 1000;
    const std::uint64_t stamp =
        static_cast<std::uint64_t>(whole.count()) << 32 | (fraction & 0xFFFFFFFFu);
    // Only the low 16 bits of noise are used; they replace the stamp's own low bits.
    return (stamp & ~kNoiseMask) | (noise & kNoiseMask);
}

DateTime FromNtpTimestamp(std::uint32_t seconds, std::uint32_t fraction) {
    // A stamp holds no era number, so the top bit decides, which covers 1968 to 2104.
    const sys_seconds era = (seconds & 0x80000000u) != 0 ? kEra0 : kEra1;
    // A fraction of 0x40000000 gives 250 ms; anything below a millisecond is cut off. The product
    // is formed in 64 bits because it would overflow 32.
    const std::int64_t ms = std::int64_t{seconds} * 1000 +
                            static_cast<std::int64_t>((std::uint64_t{fraction} * 1000) >> 32);
    return DateTime{era} + milliseconds{ms};
}

ReplyTime ReadReply(std::span<const std::uint8_t> reply, std::uint64_t requestTransmit) {
    // Must come first, as the checks below index up to byte 47.
    if (reply.size() < kPacketSize) {
        return {std::nullopt, "the reply is shorter than 48 bytes"};
    }
    // The first byte packs three fields: 0x24 is mode 4 in the low three bits, version 4 in the
    // next three and leap 0 in the top two.
    if ((reply[0] & 7) != kServerMode) {
        return {std::nullopt, "the reply is not in server mode"};
    }
    if (const int version = (reply[0] >> 3) & 7; version != 3 && version != 4) {
        return {std::nullopt, "the reply is of another protocol version than 3 or 4"};
    }
    if ((reply[0] >> 6) == kUnsynchronised) {
        return {std::nullopt, "the server is not synchronised"};
    }
    if (reply[kStratum] == 0 || reply[kStratum] > kMaxStratum) {
        return {std::nullopt, "the server's stratum is outside 1 to 15"};
    }
    if (BigEndian64(reply, kOrigin) != requestTransmit) {
        return {std::nullopt, "the reply does not answer our request"};
    }
    const std::uint32_t seconds = BigEndian32(reply, kTransmitSeconds);
    const std::uint32_t fraction = BigEndian32(reply, kTransmitFraction);
    // Both halves must be zero to refuse: zero seconds with a fraction is a valid instant at the
    // start of the next era.
    if (seconds == 0 && fraction == 0) {
        return {std::nullopt, "the reply has no transmit time"};
    }
    return {FromNtpTimestamp(seconds, fraction), {}};
}

}  // namespace game::NTP
