#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/Screen.h"

namespace engine {
class RectTransform;
}

namespace game {

// Keeps panel inside the screen's safe area (clear of notches and rounded corners): fitted when
// created and again after every change of the safe area. panel's parent should cover the whole
// screen.
class SetCanvasBounds final : public engine::Component {
public:
    engine::Ref<engine::RectTransform> panel;
    // The safe area applied last; all zeros before the first fit.
    engine::ScreenRect lastSafeArea;

    void Awake() override;
    void Update() override;

private:
    void ApplySafeArea(const engine::ScreenRect& safeArea);
};

}  // namespace game
