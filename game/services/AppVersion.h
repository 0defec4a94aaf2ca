#pragma once

#include <string_view>

namespace game {

// The version of this build, shown on the start screen and compared with the store's newest.
inline constexpr std::string_view kApplicationVersion = "1.2.3";

}  // namespace game
