#pragma once

#include <array>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/Color.h"
#include "engine/ui/Rect.h"

namespace engine {

class Graphic;
class Image;
class ModelView;
class Text;

// One graphic as the renderer draws it this frame.
struct UiDrawItem {
    const Graphic* graphic = nullptr;
    const Image* image = nullptr;      // set when the graphic is an image
    const Text* text = nullptr;        // set when the graphic is a text
    const ModelView* model = nullptr;  // set when the graphic is a 3D figure
    // Screen pixels, origin bottom-left: bottom-left, top-left, top-right, bottom-right.
    std::array<glm::vec2, 4> corners{};
    Color color;  // the graphic's colour × its selectable's state tint × canvas group alpha
    Rect clip;    // draw only inside this when clipped
    bool clipped = false;
    int sortingOrder = 0;  // of its canvas
};

// Fills out (cleared first) with the visible graphics in draw order, bottom first. Graphics
// that come out fully transparent are left out. Reuses out's storage.
void BuildUiDrawList(std::vector<UiDrawItem>& out);

}  // namespace engine
