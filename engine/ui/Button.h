#pragma once

#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// Runs onClick when a press and its release both land on it (or on a child that has no pointer
// handler of its own) while it is interactable. Game code invokes onClick directly to "press"
// it from code.
class Button final : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    void OnPointerClick(const PointerEventData& event) override;
};

}  // namespace engine
