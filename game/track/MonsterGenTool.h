#pragma once

#include "engine/core/Component.h"

namespace game {

// Marks a monster spawn area in a layout; it has no behaviour of its own.
class MonsterGenTool final : public engine::Component {};

}  // namespace game
