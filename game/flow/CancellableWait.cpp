/*
 * Blocks in poll on one or two descriptors until one reports an event, time runs out or poll
 * fails. Each round recomputes the time left from a fixed steady-clock deadline, so interrupted
 * calls do not lengthen the wait. Without a timeout, poll blocks indefinitely.
 */
#include "game/flow/CancellableWait.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace game::NTP {

WaitResult WaitReadable(int fd, int cancelFd, std::optional<std::chrono::milliseconds> timeout) {
    using std::chrono::milliseconds;
    const auto deadline = std::chrono::steady_clock::now() +
                          std::max(timeout.value_or(milliseconds{1}), milliseconds{1});
    for (;;) {
        int sliceMs = -1;
        if (timeout) {
            // Rounded up, so a remainder of 0.4 ms is still waited for instead of ending early.
            const auto left =
                std::chrono::ceil<milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return WaitResult::kTimedOut;
            }
            // A 2,500 ms timeout is waited in slices of at most 1,000 ms.
            sliceMs = static_cast<int>(std::min<std::int64_t>(left.count(), 1000));
        }
        pollfd fds[2] = {{fd, POLLIN, 0}, {cancelFd, POLLIN, 0}};
        const int ready = ::poll(fds, cancelFd >= 0 ? 2 : 1, sliceMs);
        if (ready < 0 && errno != EINTR) {
            return WaitResult::kFailed;
        }
        if (ready > 0) {
            return cancelFd >= 0 && (fds[1].revents & POLLIN) != 0 ? WaitResult::kCancelled
                                                                   : WaitResult::kReady;
        }
    }
}

}  // namespace game::NTP
