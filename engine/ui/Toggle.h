#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;

// An on/off switch flipped by a click while interactable. Its graphic (the check mark) is
// enabled exactly while it is on.
class Toggle final : public Selectable, public IPointerClickHandler {
public:
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Runs onValueChanged when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Graphic* graphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* graphic);

    void OnPointerClick(const PointerEventData& event) override;

private:
    void ShowGraphic() const;

    Ref<Graphic> graphic_;
    bool isOn_ = true;
};

}  // namespace engine
