/*
 * Keeps a value inside a range and shows it through the anchors of the fill and handle rectangles.
 * Every change of value ends in Set, which constrains it, redraws and then notifies. Pointer input
 * takes the same path: SetFromPointer turns a screen position into a fraction of the track, and
 * SetNormalizedValue turns that into a value.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

void Slider::SetMinValue(float value) {
    if (std::isfinite(value)) {
        minValue_ = value;
        // The stored value is constrained again and listeners may run. From the defaults, setting
        // the minimum to 10 makes the range 1 to 10 and moves the value from 0 to 1.
        Set(value_, true);
        // Set returns early when the value still fits, yet its place moves: 5 is halfway in 0 to
        // 10 but a quarter along 0 to 20.
        UpdateVisuals();
    } else {
        spdlog::error("Slider '{}': minValue is not finite; ignored", gameObject().name());
    }
}

void Slider::SetMaxValue(float value) {
    if (std::isfinite(value)) {
        maxValue_ = value;
        Set(value_, true);
        UpdateVisuals();
    } else {
        spdlog::error("Slider '{}': maxValue is not finite; ignored", gameObject().name());
    }
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetDirection(SliderDirection direction) {
    direction_ = direction;
    UpdateVisuals();
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::normalizedValue() const {
    if (minValue_ == maxValue_) {
        return 0.f;
    }
    // Also right for a reversed range: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float normalized) {
    if (std::isnan(normalized)) {
        spdlog::error("Slider '{}': normalized value is not a number; ignored",
                      gameObject().name());
        return;
    }
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(normalized, 0.f, 1.f));
}

void Slider::SetFillRect(RectTransform* fill) {
    fillRect_ = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
    handleRect_ = handle;
    UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEventData& event) {
    Selectable::OnPointerDown(event);
    if (IsInteractable()) {
        SetFromPointer(event.position);
    }
}

void Slider::OnDrag(const PointerEventData& event) {
    if (IsInteractable()) {
        SetFromPointer(event.position);
    }
}

void Slider::Set(float value, bool notify) {
    if (std::isnan(value)) {
        spdlog::error("Slider '{}': value is not a number; ignored", gameObject().name());
        return;
    }
    const float constrained = Constrain(value);
    // Stops repeated events, for instance while a drag continues past the end of the track.
    if (constrained == value_) {
        return;
    }
    value_ = constrained;
    UpdateVisuals();
    if (notify) {
        // Runs last, so listeners see the new value and the updated rectangles.
        onValueChanged.Invoke(value_);
    }
}

float Slider::Constrain(float value) const {
    const float lo = std::min(minValue_, maxValue_);
    const float hi = std::max(minValue_, maxValue_);
    float clamped = std::clamp(value, lo, hi);
    if (wholeNumbers_) {
        // The nearest whole number inside the range; none may exist in a narrow fractional one.
        float whole = std::round(clamped);
        // In 0.2 to 2.7, the value 2.7 rounds to 3 and steps back to 2. In 0.2 to 0.8, 0.7 rounds
        // to 1, steps to 0, which is also outside, and so stays 0.7.
        if (whole > hi) {
            whole -= 1.f;
        } else if (whole < lo) {
            whole += 1.f;
        }
        if (whole >= lo && whole <= hi) {
            clamped = whole;
        }
    }
    return clamped;
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int a = axis();
    if (RectTransform* fill = fillRect_.Get()) {
        glm::vec2 anchorMin(0.f);
        glm::vec2 anchorMax(1.f);
        auto* image = fill->gameObject().GetComponent<Image>();
        if (image && image->type() == ImageType::kFilled) {
            // The image does the cutting, so the rectangle keeps its full anchors.
            image->SetFillAmount(n);
        } else if (reversed()) {
            anchorMin[a] = 1.f - n;
        } else {
            anchorMax[a] = n;
        }
        fill->SetAnchors(anchorMin, anchorMax);
    }
    if (RectTransform* handle = handleRect_.Get()) {
        glm::vec2 anchorMin(0.f);
        glm::vec2 anchorMax(1.f);
        // Equal anchors leave no stretch along the axis, so the handle's length there is its own
        // sizeDelta; across it, the handle stretches with the track.
        anchorMin[a] = anchorMax[a] = reversed() ? 1.f - n : n;
        handle->SetAnchors(anchorMin, anchorMax);
    }
}

void Slider::SetFromPointer(glm::vec2 screen) {
    const RectTransform* track = nullptr;
    if (const RectTransform* handle = handleRect_.Get()) {
        track = handle->parentRectTransform();
    }
    if (const RectTransform* fill = fillRect_.Get(); !track && fill) {
        track = fill->parentRectTransform();
    }
    if (!track) {
        track = gameObject().GetComponent<RectTransform>();
    }
    glm::vec2 local;
    if (!track || !ScreenPointToLocalPoint(*track, screen, local)) {
        return;
    }
    const Rect area = track->rect();
    const int a = axis();
    // A track with no length has no fraction to read and would divide by zero.
    if (area.size[a] == 0.f) {
        return;
    }
    // On a track from -100 to 100, a local 50 gives 0.75, or 0.25 when reversed.
    const float along = std::clamp((local[a] - area.min[a]) / area.size[a], 0.f, 1.f);
    SetNormalizedValue(reversed() ? 1.f - along : along);
}

int Slider::axis() const {
    return direction_ == SliderDirection::kLeftToRight ||
                   direction_ == SliderDirection::kRightToLeft
               ? 0
               : 1;
}

bool Slider::reversed() const {
    return direction_ == SliderDirection::kRightToLeft ||
           direction_ == SliderDirection::kTopToBottom;
}

}  // namespace engine
