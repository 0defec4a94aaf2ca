/*
 * Every change of the switch goes through SetIsOnWithoutNotify, which stores the value and updates
 * the mark before SetIsOn tells the listeners.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) {
        return;
    }
    SetIsOnWithoutNotify(on);
    // Comes last because a listener may destroy this toggle.
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    ShowGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) {
        SetIsOn(!isOn_);
    }
}

void Toggle::ShowGraphic() const {
    if (Graphic* mark = graphic_.Get()) {
        mark->SetEnabled(isOn_);
    }
}

}  // namespace engine
