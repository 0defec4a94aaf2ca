/*
 * Turns the interactable switch, the canvas groups and the pointer press into one state, and shows
 * it as a tint on the target graphic. The state is computed when asked for, not stored. Setters
 * and pointer events refresh the tint at once, and LateUpdate repeats it to catch changes made
 * elsewhere.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    RefreshTint();
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && groups_.Get(gameObject()).interactable;
}

SelectionState Selectable::state() const {
    if (!IsInteractable()) {
        return SelectionState::kDisabled;
    }
    return pressed_ ? SelectionState::kPressed : SelectionState::kNormal;
}

void Selectable::SetColors(const ColorBlock& colors) {
    colors_ = colors;
    RefreshTint();
}

Graphic* Selectable::targetGraphic() const {
    if (targetGraphicSet_) {
        return targetGraphic_.Get();
    }
    const GameObject& object = gameObject();
    if (!ownGraphicKnown_ || ownGraphicVersion_ != object.componentsVersion()) {
        ownGraphic_ = object.GetComponent<Graphic>();
        ownGraphicVersion_ = object.componentsVersion();
        ownGraphicKnown_ = true;
    }
    return ownGraphic_.Get();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // Must run before the new graphic is stored, while targetGraphic() still finds the old one;
    // otherwise the old one would keep its last tint.
    if (Graphic* old = targetGraphic(); old && old != graphic) {
        old->SetStateTint(Color::White());
    }
    targetGraphic_ = graphic;
    // Tells a graphic explicitly set to null apart from none set, which falls back to the object's
    // own.
    targetGraphicSet_ = true;
    RefreshTint();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (IsInteractable()) {
        pressed_ = true;
        RefreshTint();
    }
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // Cleared even when not interactable, so a control disabled in mid-press does not come back
    // pressed.
    pressed_ = false;
    RefreshTint();
}

void Selectable::OnEnable() {
    RefreshTint();
}

void Selectable::OnDisable() {
    // SendEvent skips components that are switched off, so the release may not arrive here.
    pressed_ = false;
    // A switched-off selectable leaves its graphic as it would look without it.
    if (Graphic* graphic = targetGraphic()) {
        graphic->SetStateTint(colors_.normal);
    }
}

void Selectable::LateUpdate() {
    RefreshTint();
}

void Selectable::RefreshTint() {
    Graphic* graphic = targetGraphic();
    if (!graphic) {
        return;
    }
    switch (state()) {
        case SelectionState::kNormal:
            graphic->SetStateTint(colors_.normal);
            break;
        case SelectionState::kPressed:
            graphic->SetStateTint(colors_.pressed);
            break;
        case SelectionState::kDisabled:
            graphic->SetStateTint(colors_.disabled);
            break;
    }
}

}  // namespace engine
