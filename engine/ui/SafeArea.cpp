/*
 * Fits a panel to the screen's safe area by turning that area into anchor fractions.
 */
#include "engine/ui/SafeArea.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool FitToSafeArea(RectTransform& panel, const Rect& safeArea, glm::vec2 screen) {
    // Written as a negation so that NaN, which fails every comparison, is refused too.
    if (!(screen.x > 0.f && screen.y > 0.f && std::isfinite(screen.x) && std::isfinite(screen.y))) {
        spdlog::error("safe area for '{}': screen size {}x{} is not positive; left as it is",
                      panel.gameObject().name(), screen.x, screen.y);
        return false;
    }
    // On a 1000x2000 screen, a safe area from (0, 100) to (1000, 1900) gives anchors (0, 0.05) and
    // (1, 0.95).
    panel.SetAnchors(safeArea.min / screen, safeArea.max() / screen);
    panel.SetSizeDelta({0.f, 0.f});
    panel.SetAnchoredPosition({0.f, 0.f});
    return true;
}

bool FitToSafeArea(RectTransform& panel) {
    const ScreenRect safe = Screen::safeArea();
    return FitToSafeArea(
        panel, {{safe.x, safe.y}, {safe.width, safe.height}},
        {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
}

}  // namespace engine
