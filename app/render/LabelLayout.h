#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiDrawList.h"

namespace app {

// Where the 3D labels of a frame may go. Labels are offered the most important first: one whose
// box would cover a label placed before it, or a widget of the HUD, moves down clear of it when
// a short way suffices (a gate's sign sweeping over the squad's count pushes the count down) and
// is otherwise left out of the frame, instead of piling up into an unreadable smear.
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
    // Takes the box where it is clear of every box taken so far and of the HUD: where it stands
    // or up to `maxDrop` pixels lower, just under what is in its way. How far it went down, or
    // nothing when it found no clear place.
    std::optional<float> Place(const engine::Rect& box, float maxDrop = 0.f);

    const std::vector<engine::Rect>& placed() const { return placed_; }
    const std::vector<engine::Rect>& hud() const { return hud_; }

private:
    // The lowest bottom edge among the boxes that `box` overlaps; none when it is clear.
    std::optional<float> LowestBlocker(const engine::Rect& box) const;

    engine::Ref<const engine::Transform> effects_;
    std::vector<engine::Rect> hud_;
    std::vector<engine::Rect> placed_;
};

// True when the two boxes share more than a line of pixels.
bool Overlap(const engine::Rect& a, const engine::Rect& b);

}  // namespace app
