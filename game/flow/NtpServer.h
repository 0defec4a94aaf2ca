#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game::NTP {

// Where the network time comes from. An empty host means no query: the device clock is used.
struct TimeServer {
    std::string host;
    std::uint16_t port = 123;
    // How long to wait for the reply.
    std::chrono::milliseconds receiveTimeout{5000};
};

// Reads "HOST" or "HOST:PORT" (a host name or IPv4 address; port 1 to 65535). Anything else is
// logged and gives none.
std::optional<TimeServer> ParseTimeServer(std::string_view text);

}  // namespace game::NTP
