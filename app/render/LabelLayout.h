#pragma once

#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiDrawList.h"

namespace app {

// Where the 3D labels of a frame may go. Labels are offered the most important first: one whose
// box would cover a label placed before it, or a widget of the HUD, is left out of the frame
// instead of piling up into an unreadable smear.
class LabelLayout {
public:
    // Widgets covering more of the screen than this share are backdrops, not HUD widgets
    // (the tap zone over the road, a screen's dimming), and labels may lie under them.
    static constexpr float kMaxWidgetShare = 0.25f;

    // Widgets below this object (coins, rewards and tips flying over the screen) pass over the
    // labels instead of pushing them out; none when null.
    void SetPassingEffects(const engine::Transform* layer) { effects_ = layer; }
    // Starts a frame: the HUD boxes are the visible widgets of the UI draw list, passing effects
    // and empty texts left out.
    void Begin(std::span<const engine::UiDrawItem> hud, glm::vec2 screenSize);
    // Takes the box if it is clear of every box taken so far and of the HUD.
    bool Place(const engine::Rect& box);

    const std::vector<engine::Rect>& placed() const { return placed_; }
    const std::vector<engine::Rect>& hud() const { return hud_; }

private:
    engine::Ref<const engine::Transform> effects_;
    std::vector<engine::Rect> hud_;
    std::vector<engine::Rect> placed_;
};

// True when the two boxes share more than a line of pixels.
bool Overlap(const engine::Rect& a, const engine::Rect& b);

}  // namespace app
