/*
 * Flattens the walk over the live graphics into draw items with colour, screen corners and clip
 * already worked out. The items keep the order of the walk. They point at the graphics without
 * owning them, so the list is good only while those objects live.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiTraversal.h"

namespace engine {

void BuildUiDrawList(std::vector<UiDrawItem>& out) {
    out.clear();
    ForEachGraphicInDrawOrder([&out](const UiVisit& visit) {
        const Color color = visit.graphic.color() * visit.graphic.stateTint() *
                            Color::White().WithAlpha(visit.group.alpha);
        // Tested on the product, so one factor with zero alpha is enough to drop the graphic.
        if (color.a <= 0.f) {
            return;
        }
        UiDrawItem& item = out.emplace_back();
        item.graphic = &visit.graphic;
        // static_cast checks nothing at run time, so kind alone decides which one of the pointers
        // may be set.
        const GraphicKind kind = visit.graphic.kind();
        item.image =
            kind == GraphicKind::kImage ? static_cast<const Image*>(&visit.graphic) : nullptr;
        item.text = kind == GraphicKind::kText ? static_cast<const Text*>(&visit.graphic) : nullptr;
        item.model =
            kind == GraphicKind::kModel ? static_cast<const ModelView*>(&visit.graphic) : nullptr;
        item.corners = ScreenCorners(visit.rect.transform(), visit.localRect);
        item.color = color;
        item.clipped = visit.clip != nullptr;
        item.clip = visit.clip ? *visit.clip : Rect{};
        item.sortingOrder = visit.canvas.sortingOrder();
    });
}

}  // namespace engine
