#pragma once

#include <array>
#include <optional>

#include <glm/vec2.hpp>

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
// images of its own, made when it wakes and laid out again in every frame in which the hole, the
// screen or the radius has changed, so the hole follows the rectangle wherever the tutorial
// moves and sizes it. The strips catch presses; the hole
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

    // Lays the dark parts out now (done at the end of every frame that changed them anyway).
    void Layout();

private:
    // What the layout is made from: the hole's and the screen's corners, and the radius.
    struct Frame {
        glm::vec2 lo{0.f};
        glm::vec2 hi{0.f};
        glm::vec2 screenLo{0.f};
        glm::vec2 screenHi{0.f};
        float radius = 0.f;
        bool operator==(const Frame&) const = default;
    };
    // Null while the mask has no rectangle or no canvas above it.
    std::optional<Frame> Measure() const;
    void Apply(const Frame& frame);

    engine::Color color_{0.f, 0.f, 0.f, 0.85f};
    std::array<engine::Ref<engine::Image>, 4> strips_;
    std::array<engine::Ref<engine::Image>, 4> corners_;
    std::optional<Frame> laidOut_;
};

}  // namespace game
