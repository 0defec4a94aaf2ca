#include "engine/ui/UiDrawList.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiTraversal.h"

namespace engine {

void BuildUiDrawList(std::vector<UiDrawItem>& out) {
    out.clear();
    ForEachGraphicInDrawOrder([&out](const UiVisit& visit) {
        const Color color = visit.graphic.color() * visit.graphic.stateTint() *
                            Color::White().WithAlpha(visit.group.alpha);
        if (color.a <= 0.f) {
            return;
        }
        UiDrawItem& item = out.emplace_back();
        item.graphic = &visit.graphic;
        item.image = dynamic_cast<const Image*>(&visit.graphic);
        item.text = dynamic_cast<const Text*>(&visit.graphic);
        item.corners = ScreenCorners(visit.rect);
        item.color = color;
        item.clipped = visit.clip != nullptr;
        item.clip = visit.clip ? *visit.clip : Rect{};
        item.sortingOrder = visit.canvas.sortingOrder();
    });
}

}  // namespace engine
