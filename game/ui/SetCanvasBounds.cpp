/*
 * Fits a panel to the screen's safe area: Awake does the first fit, Update polls for changes, and
 * both go through ApplySafeArea, which remembers the area it applied.
 */
#include "game/ui/SetCanvasBounds.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"

namespace game {

void SetCanvasBounds::Awake() {
    if (!panel) {
        spdlog::error("SetCanvasBounds on \"{}\": no panel is set, nothing is fitted",
                      gameObject().name());
    }
    ApplySafeArea(engine::Screen::safeArea());
}

void SetCanvasBounds::Update() {
    const engine::ScreenRect safeArea = engine::Screen::safeArea();
    if (safeArea != lastSafeArea) {
        ApplySafeArea(safeArea);
    }
}

void SetCanvasBounds::ApplySafeArea(const engine::ScreenRect& safeArea) {
    engine::RectTransform* const target = panel.Get();
    if (!target) {
        return;
    }
    const glm::vec2 screen{static_cast<float>(engine::Screen::width()),
                           static_cast<float>(engine::Screen::height())};
    engine::FitToSafeArea(*target, {{safeArea.x, safeArea.y}, {safeArea.width, safeArea.height}},
                          screen);
    // Recorded only after a fit, so while no panel is set Update keeps trying, and a panel
    // assigned later is fitted on the next Update.
    lastSafeArea = safeArea;
}

}  // namespace game
