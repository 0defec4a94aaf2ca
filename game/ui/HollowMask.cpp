/*
 * Builds eight child images and arranges them to darken the canvas around the object's own
 * rectangle. Awake makes the parts, then colours and places them. After that LateUpdate takes a
 * fresh measurement and rearranges the parts when it differs from the last one applied. Measure
 * gathers world-space corners and the radius into a Frame, and Apply derives the boxes from that
 * Frame, so comparing two Frames is enough to detect a change.
 */
#include "game/ui/HollowMask.h"

#include <algorithm>
#include <string>

#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

// Place relies on this setup: with both anchors at the parent's bottom-left corner the size delta
// is the full size, and with a centred pivot a negative scale mirrors the part without moving its
// box.
engine::Image& MakePart(engine::Transform& parent, const std::string& name, bool catchesPresses) {
    engine::RectTransform& rect = engine::CreateUiObject(parent.runtime(), name, &parent);
    rect.SetAnchors({0.f, 0.f}, {0.f, 0.f});
    rect.SetPivot({0.5f, 0.5f});
    engine::Image& image = *rect.gameObject().AddComponent<engine::Image>();
    image.SetRaycastTarget(catchesPresses);
    return image;
}

// Puts the part over the world (screen) box lo..hi, mirrored by `flip`, its rectangle relative to
// the mask's bottom-left corner.
void Place(engine::Image* image, glm::vec2 origin, glm::vec2 lo, glm::vec2 hi,
           glm::vec2 flip = {1.f, 1.f}) {
    if (!image) {
        return;
    }
    engine::RectTransform& rect = image->rectTransform();
    const glm::vec2 size = glm::max(hi - lo, glm::vec2(0.f));
    rect.SetSizeDelta(size);
    // For a hole from (100, 200) to (300, 400) and a radius of 24, the top-left corner's box is
    // (100, 376) to (124, 400); its centre (112, 388) less the origin gives (12, 188).
    rect.SetAnchoredPosition((lo + hi) * 0.5f - origin);
    image->transform().SetLocalScale({flip.x, flip.y, 1.f});
    // A hole reaching past a screen edge leaves no strip on that side: the negative size became
    // zero above, so the part is switched off until a later layout gives it area.
    image->gameObject().SetActive(size.x > 0.f && size.y > 0.f);
}

}  // namespace

void HollowMask::Awake() {
    static constexpr const char* kStrips[] = {"Top", "Bottom", "Left", "Right"};
    static constexpr const char* kCorners[] = {"TopLeft", "TopRight", "BottomLeft", "BottomRight"};
    for (std::size_t i = 0; i < strips_.size(); ++i) {
        strips_[i] = &MakePart(transform(), kStrips[i], true);
    }
    for (std::size_t i = 0; i < corners_.size(); ++i) {
        corners_[i] = &MakePart(transform(), kCorners[i], false);
    }
    SetColor(color_);
    Layout();
}

void HollowMask::SetColor(const engine::Color& value) {
    color_ = value;
    for (const auto& parts : {&strips_, &corners_}) {
        for (const engine::Ref<engine::Image>& part : *parts) {
            if (engine::Image* const image = part.Get()) {
                image->SetColor(color_);
                // The sprite is handed over here alone, so a cornerSprite assigned after Awake
                // needs another SetColor call to show.
                image->SetSprite(parts == &corners_ ? cornerSprite : nullptr);
            }
        }
    }
}

void HollowMask::LateUpdate() {
    if (const std::optional<Frame> frame = Measure(); frame && frame != laidOut_) {
        Apply(*frame);
        laidOut_ = frame;
    }
}

void HollowMask::Layout() {
    // Applies even an unchanged measurement, and records it so that LateUpdate does not repeat the
    // work.
    if (const std::optional<Frame> frame = Measure()) {
        Apply(*frame);
        laidOut_ = frame;
    }
}

std::optional<HollowMask::Frame> HollowMask::Measure() const {
    const auto* const self = gameObject().GetComponent<engine::RectTransform>();
    const engine::Canvas* const canvas = gameObject().GetComponentInParent<engine::Canvas>();
    const auto* const screenRect =
        canvas ? canvas->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!self || !screenRect) {
        return std::nullopt;
    }
    const auto hole = self->GetWorldCorners();
    const auto screen = screenRect->GetWorldCorners();
    return Frame{glm::vec2(hole[0]), glm::vec2(hole[2]), glm::vec2(screen[0]), glm::vec2(screen[2]),
                 Radius};
}

void HollowMask::Apply(const Frame& frame) {
    const glm::vec2 lo = frame.lo;
    const glm::vec2 hi = frame.hi;
    const glm::vec2 screenLo = frame.screenLo;
    const glm::vec2 screenHi = frame.screenHi;
    // The strips: everything above and below the hole, then beside it.
    Place(strips_[0].Get(), lo, {screenLo.x, hi.y}, screenHi);
    Place(strips_[1].Get(), lo, screenLo, {screenHi.x, lo.y});
    // The side strips span just the hole's height, because the full-width strips already cover the
    // screen's corners; overlapping translucent images would look darker there.
    Place(strips_[2].Get(), lo, {screenLo.x, lo.y}, {lo.x, hi.y});
    Place(strips_[3].Get(), lo, {hi.x, lo.y}, {screenHi.x, hi.y});
    // The corners, inside the hole: as drawn at the top left, mirrored for the others.
    const float r = std::clamp(frame.radius, 0.f, std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f);
    // The radius is limited to half the hole's shorter side so that the corners cannot overlap: a
    // hole 30 wide and 100 high turns 24 into 15.
    Place(corners_[0].Get(), lo, {lo.x, hi.y - r}, {lo.x + r, hi.y});
    Place(corners_[1].Get(), lo, {hi.x - r, hi.y - r}, hi, {-1.f, 1.f});
    Place(corners_[2].Get(), lo, lo, {lo.x + r, lo.y + r}, {1.f, -1.f});
    Place(corners_[3].Get(), lo, {hi.x - r, lo.y}, {hi.x, lo.y + r}, {-1.f, -1.f});
}

}  // namespace game
