#pragma once

#include <glm/vec2.hpp>

#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;

// Makes panel fill exactly the safe area of the screen: its anchors become the safe area's
// fractions of the screen, with no offset and no extra size. panel's parent should cover the
// whole screen (a canvas or a stretched child of one). False, after a logged error and with the
// panel unchanged, when the screen size is not positive.
bool FitToSafeArea(RectTransform& panel, const Rect& safeArea, glm::vec2 screen);
// The same with the current screen and its safe area (Screen).
bool FitToSafeArea(RectTransform& panel);

}  // namespace engine
