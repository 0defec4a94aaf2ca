#pragma once

#include <chrono>
#include <optional>

namespace game::NTP {

enum class WaitResult { kReady, kTimedOut, kCancelled, kFailed };

// Waits until `fd` is readable, `cancelFd` (when not -1) is readable, or `timeout` (when given)
// has passed. A cancel seen together with `fd` wins: the caller is closing.
WaitResult WaitReadable(int fd, int cancelFd, std::optional<std::chrono::milliseconds> timeout);

}  // namespace game::NTP
