#pragma once

#include "engine/core/Component.h"

namespace engine {

// Clips everything below its object to its rectangle (screen-aligned bounds): parts outside are
// neither drawn nor hit by the pointer. Its own graphic, if any, is not clipped by it.
class RectMask final : public Component {};

}  // namespace engine
