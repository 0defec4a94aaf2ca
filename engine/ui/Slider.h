#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

enum class SliderDirection : std::uint8_t {
    kLeftToRight,
    kRightToLeft,
    kBottomToTop,
    kTopToBottom
};

// A value between minValue and maxValue (either may be the larger), optionally whole numbers,
// shown by the fill rectangle (its anchors, or the fill amount of a filled image on it) and the
// handle. Pressing or dragging on it sets the value from the pointer's place along the track:
// the handle's parent rectangle, else the fill's parent, else the slider itself.
class Slider final : public Selectable, public IDragHandler {
public:
    UiEvent<float> onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void SetMinValue(float value);
    void SetMaxValue(float value);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);
    SliderDirection direction() const { return direction_; }
    void SetDirection(SliderDirection direction);

    float value() const { return value_; }
    // Clamped into the range (and rounded for whole numbers); runs onValueChanged when the value
    // changes. A value that is not a number is refused with a logged error.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0 at minValue, 1 at maxValue (0 when they are equal).
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);

    RectTransform* fillRect() const { return fillRect_.Get(); }
    void SetFillRect(RectTransform* fill);
    RectTransform* handleRect() const { return handleRect_.Get(); }
    void SetHandleRect(RectTransform* handle);

    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;

private:
    void Set(float value, bool notify);
    float Constrain(float value) const;
    void UpdateVisuals();
    void SetFromPointer(glm::vec2 screen);
    int axis() const;
    bool reversed() const;

    float minValue_ = 0.f;
    float maxValue_ = 1.f;
    float value_ = 0.f;
    bool wholeNumbers_ = false;
    SliderDirection direction_ = SliderDirection::kLeftToRight;
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
};

}  // namespace engine
