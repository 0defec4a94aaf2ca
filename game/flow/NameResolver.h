#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace game::NTP {

// Where a host name points, or why it does not.
struct Resolution {
    std::optional<sockaddr_in> address;
    std::string error;
};

// Turns a host name (or a dotted IPv4 address) and a port into the first IPv4 address. It may
// block for as long as the system's resolver takes.
using Resolver = std::function<Resolution(const std::string& host, std::uint16_t port)>;

// The system's resolver (getaddrinfo).
Resolution ResolveWithSystem(const std::string& host, std::uint16_t port);

// Runs `resolver` on a thread of its own and waits for its answer until `cancelFd` (when not -1)
// becomes readable. A cancelled wait returns at once, with an error: the resolution then finishes
// on its own thread, which nothing waits for, and its answer is dropped. So no caller, and no
// exit, ever waits for a name server. Where no thread or wake-up handle can be had, `resolver`
// runs on the calling thread instead.
Resolution ResolveAbandonably(const Resolver& resolver, const std::string& host, std::uint16_t port,
                              int cancelFd);

}  // namespace game::NTP
