#pragma once

#include <glm/vec2.hpp>

#include "engine/platform/Screen.h"

namespace app {

// How far a page's edges are covered by notches, rounded corners and system bars, in CSS pixels
// (the browser's safe-area insets).
struct SafeInsets {
    float top = 0.f;
    float right = 0.f;
    float bottom = 0.f;
    float left = 0.f;
};

// The part of the logical screen, letterboxed into a canvas of `canvas` CSS pixels, that the
// insets leave clear, in logical pixels (origin bottom-left). Bars around the letterbox take up
// insets first, so a tall phone screen often leaves the whole logical screen safe. Insets that
// are negative, not numbers or that cover everything count as none.
engine::ScreenRect SafeAreaOnScreen(glm::vec2 canvas, const SafeInsets& insets, glm::ivec2 logical);

}  // namespace app
