// The SNTP reply: the first 8 bytes are the request's transmit time, the rest the datagram.
#include <cstdint>
#include <span>

#include "game/flow/NtpPacket.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) {
        return 0;
    }
    std::uint64_t asked = 0;
    for (int i = 0; i < 8; ++i) {
        asked = asked << 8 | data[i];
    }
    const game::NTP::ReplyTime read = game::NTP::ReadReply(std::span(data + 8, size - 8), asked);
    if (read.time.has_value() == !read.refusal.empty()) {
        std::abort();  // either a time or a reason
    }
    return 0;
}
