#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Color.h"

namespace engine {
class Image;
class RectTransform;
struct Sprite;
}  // namespace engine

namespace game {

// A darkening of the whole screen with a hole: the object's own rectangle, its corners rounded
// by Radius. The dark parts (four strips round the hole and four rounded corners inside it) are
// images of its own, made when it wakes and laid out again every frame, so the hole follows
// the rectangle wherever the tutorial moves and sizes it. The strips catch presses; the hole
// lets them through to the control under it.
class HollowMask final : public engine::Component {
public:
    void Awake() override;
    void LateUpdate() override;

    // The darkness: its alpha is how dark.
    void SetColor(const engine::Color& value);
    const engine::Color& color() const { return color_; }

    float Radius = 24.f;
    // The corner's sprite: dark outside a quarter circle (top-left corner as drawn).
    const engine::Sprite* cornerSprite = nullptr;

    // Lays the dark parts out now (done every frame anyway).
    void Layout();

private:
    engine::Color color_{0.f, 0.f, 0.f, 0.85f};
    std::array<engine::Ref<engine::Image>, 4> strips_;
    std::array<engine::Ref<engine::Image>, 4> corners_;
};

}  // namespace game
