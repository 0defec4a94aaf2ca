#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/ui/Color.h"

namespace engine {

class RectTransform;

// What a graphic is, so the renderer can tell without a cast.
enum class GraphicKind : std::uint8_t { kImage, kText, kModel, kOther };

// A drawn UI element (image or text) filling its RectTransform. It takes the pointer when
// raycastTarget is set, whatever its colour: a fully transparent image is the usual invisible
// click area. The renderer draws color × stateTint × the alpha of the canvas groups above.
class Graphic : public Component {
public:
    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    float alpha() const { return color_.a; }
    void SetAlpha(float alpha) { color_.a = alpha; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    // Set by the Selectable that shows its state (normal, pressed, disabled) on this graphic.
    const Color& stateTint() const { return stateTint_; }
    void SetStateTint(const Color& tint) { stateTint_ = tint; }

    GraphicKind kind() const { return kind_; }
    // Added to the object when it has none.
    RectTransform& rectTransform() const;

    void Awake() override;

protected:
    explicit Graphic(GraphicKind kind = GraphicKind::kOther) : kind_(kind) {}

private:
    Color color_;
    Color stateTint_;
    bool raycastTarget_ = true;
    GraphicKind kind_;
};

}  // namespace engine
