/*
 * Keeps the last event id and a call count; value is only logged.
 */
#include "game/services/Analytics.h"

#include <spdlog/spdlog.h>

namespace game {

void Analytics::AdjustEvent(int id, int value) {
    lastEventId_ = id;
    ++eventCount_;
    spdlog::debug("analytics event {} ({})", id, value);
}

}  // namespace game
