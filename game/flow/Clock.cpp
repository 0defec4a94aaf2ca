/*
 * Holds one process-wide clock pointer in an atomic; the release store in Install pairs with the
 * acquire load in WallNow, making the clock's prior setup visible.
 */
#include "game/flow/Clock.h"

#include <atomic>

namespace game {
namespace {

std::atomic<const Clock*> installed{nullptr};

}  // namespace

DateTime Clock::WallNow() {
    if (const Clock* const clock = installed.load(std::memory_order_acquire)) {
        return clock->Now();
    }
    return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

void Clock::Install(const Clock* clock) {
    installed.store(clock, std::memory_order_release);
}

}  // namespace game
