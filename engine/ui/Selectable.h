#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Color.h"
#include "engine/ui/GroupStateCache.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;

enum class SelectionState : std::uint8_t { kNormal, kPressed, kDisabled };

// The tint a selectable puts on its target graphic in each state.
struct ColorBlock {
    Color normal = Color::White();
    Color pressed{0.784f, 0.784f, 0.784f, 1.f};
    Color disabled{0.784f, 0.784f, 0.784f, 0.5f};
};

// The shared part of buttons, toggles and sliders: the interactable switch, the pressed state
// and the colour tint that shows the state on the target graphic (by default the graphic on the
// same object). A selectable under a non-interactable canvas group is not interactable; it still
// takes the pointer, so what lies beneath is not clicked either.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Live, interactable and allowed by every canvas group above.
    bool IsInteractable() const;
    SelectionState state() const;

    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& colors);
    // The graphic set, or else the object's own first graphic (looked up again only after its
    // components changed).
    Graphic* targetGraphic() const;
    // Null means no tint.
    void SetTargetGraphic(Graphic* graphic);

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnEnable() override;
    void OnDisable() override;
    // Keeps the tint true to canvas groups changed elsewhere.
    void LateUpdate() override;

protected:
    Selectable() = default;

private:
    void RefreshTint();

    // What the canvas groups above allow, read again only after a group or a parent changed.
    mutable GroupStateCache groups_;
    ColorBlock colors_;
    Ref<Graphic> targetGraphic_;
    bool targetGraphicSet_ = false;
    // The object's own graphic, as found at ownGraphicVersion_ of its components.
    mutable Ref<Graphic> ownGraphic_;
    mutable unsigned ownGraphicVersion_ = 0;
    mutable bool ownGraphicKnown_ = false;
    bool interactable_ = true;
    bool pressed_ = false;
};

}  // namespace engine
