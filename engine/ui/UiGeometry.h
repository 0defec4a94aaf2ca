#pragma once

#include <array>
#include <optional>

#include <glm/vec2.hpp>

#include "engine/ui/Rect.h"

namespace engine {

class GameObject;
class RectTransform;
class Transform;

// Screen-space views of UI rectangles. Under a canvas the world is the screen (pixels, origin
// bottom-left, y up), so these read the world transform.

// Corners on the screen: bottom-left, top-left, top-right, bottom-right.
std::array<glm::vec2, 4> ScreenCorners(const RectTransform& rect);
// The screen-aligned bounds of the corners.
Rect ScreenBounds(const RectTransform& rect);
// Where the middle of the rectangle is on the screen: the point a finger taps to press it.
glm::vec2 ScreenCenter(const RectTransform& rect);
// The same for an object; empty when it has no RectTransform.
std::optional<glm::vec2> ScreenCenterOf(const GameObject& object);

// The point of the rectangle's plane under a screen point, in the rectangle's local space. False
// when the rectangle has no area on the screen (zero scale, or seen edge-on).
bool ScreenPointToLocalPoint(const RectTransform& rect, glm::vec2 screen, glm::vec2& local);
// Whether the screen point lies on the rectangle (half-open edges, as Rect::Contains).
bool ContainsScreenPoint(const RectTransform& rect, glm::vec2 screen);

// The same given the rectangle in the transform's local space (for walks that know it).
std::array<glm::vec2, 4> ScreenCorners(const Transform& transform, const Rect& local);
Rect ScreenBounds(const Transform& transform, const Rect& local);
bool ScreenPointToLocalPoint(const Transform& transform, glm::vec2 screen, glm::vec2& local);
bool ContainsScreenPoint(const Transform& transform, const Rect& local, glm::vec2 screen);

}  // namespace engine
