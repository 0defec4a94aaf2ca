#pragma once

#include <glm/vec2.hpp>

#include "engine/tween/Tween.h"
#include "engine/ui/Color.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

// Tweens of UI properties on the registered tween manager (TweenCreators.h): each runs from the
// value at its start to `to` over `duration` seconds and dies with the widget.
Tween DoFade(Graphic& graphic, float toAlpha, float duration);
Tween DoColor(Graphic& graphic, const Color& to, float duration);
Tween DoFillAmount(Image& image, float to, float duration);
Tween DoFade(CanvasGroup& group, float toAlpha, float duration);
Tween DoAnchorPos(RectTransform& rect, glm::vec2 to, float duration);
Tween DoAnchorPosX(RectTransform& rect, float to, float duration);
Tween DoAnchorPosY(RectTransform& rect, float to, float duration);
Tween DoSizeDelta(RectTransform& rect, glm::vec2 to, float duration);

}  // namespace engine
