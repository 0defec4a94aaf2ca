/*
 * Makes sure a graphic's object has a RectTransform, on waking and on request.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform& Graphic::rectTransform() const {
    return RequireRectTransform(gameObject());
}

void Graphic::Awake() {
    RequireRectTransform(gameObject());
}

}  // namespace engine
