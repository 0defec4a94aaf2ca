#pragma once

#include <optional>
#include <string_view>

#include "game/flow/Clock.h"

namespace game {

// A saved local date-time in the stored form ("yyyy-MM-dd HH:mm:ss") or in a culture's general
// date-time text, which earlier builds wrote: "12/25/2026 9:15:42 AM" (en-US),
// "12/25/2026 09:15:42" (invariant), "2026/12/25 9:15:42" and "2026/12/25 上午 9:15:42" (zh-CN),
// "25.12.2026 09:15:42" (de-DE) and "25/12/2026 09:15:42" when the first number cannot be a
// month. Month-first wins where both orders would fit. None for anything else.
std::optional<DateTime> ParseSavedDateTime(std::string_view text);

}  // namespace game
