#pragma once

#include <optional>

#include "game/flow/Clock.h"
#include "game/flow/NameResolver.h"
#include "game/flow/NtpServer.h"

namespace game::NTP {

// One SNTP exchange over UDP/IPv4 with the server's first address, as `resolver` finds it:
// blocks for the name resolution plus up to the receive time-out, or until `cancelFd` (when not
// -1) becomes readable, which ends the wait for the resolver as well as for the reply. Gives the
// server's transmit time, or none (with the reason logged) when the name does not resolve, the
// socket fails, no reply comes in time, the wait is cancelled or the reply is refused.
std::optional<DateTime> QueryServer(const TimeServer& server, int cancelFd = -1,
                                    const Resolver& resolver = ResolveWithSystem);

}  // namespace game::NTP
