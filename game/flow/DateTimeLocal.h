#pragma once

#include <chrono>
#include <optional>

#include "game/flow/Clock.h"

namespace game {

// A reading of the device's local wall clock, to the millisecond.
using LocalTime = std::chrono::local_time<std::chrono::milliseconds>;

// What the device's local wall clock shows at an instant (time zone and daylight saving as the
// C library knows them).
LocalTime ToLocal(DateTime instant);

// The instant at which the local wall clock shows `local`; none when the C library cannot
// represent it. A reading inside a daylight-saving gap is moved on as the C library does.
std::optional<DateTime> FromLocal(LocalTime local);

// The local calendar date at an instant.
std::chrono::year_month_day LocalDate(DateTime instant);

}  // namespace game
