#pragma once

#include <string>

namespace game {

// The name of the scene being played: every end screen reloads it.
std::string ActiveSceneName();

}  // namespace game
