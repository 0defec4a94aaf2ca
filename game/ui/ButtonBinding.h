#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace game {

// Makes a click on the button call the panel's method; nothing for an empty handle (a widget
// the panel could not bind, already logged).
template <class Panel>
void OnClick(const engine::Ref<engine::Button>& button, Panel& panel, void (Panel::*method)()) {
    if (engine::Button* const b = button.Get()) {
        b->onClick.AddListener(panel, method);
    }
}

}  // namespace game
