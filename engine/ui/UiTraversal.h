#pragma once

#include "engine/core/InplaceFunction.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class Graphic;
class RectTransform;

// A graphic met while walking the canvases in draw order, with what applies to it there.
struct UiVisit {
    const Canvas& canvas;
    Graphic& graphic;
    const RectTransform& rect;
    Rect localRect;  // rect.rect(), worked out on the way down
    GroupState group;
    const Rect* clip;  // screen area left by the masks above; null when unclipped
};

// Calls visit on every live graphic of the enabled root canvases, bottom first: canvases by
// sorting order, then each canvas depth-first (a parent before its children, siblings in order),
// so a later visit is drawn over an earlier one. Inactive objects and the subtrees of disabled
// canvases are skipped. The visitor must not change the objects being walked.
void ForEachGraphicInDrawOrder(InplaceFunction<void(const UiVisit&), 16> visit);

}  // namespace engine
