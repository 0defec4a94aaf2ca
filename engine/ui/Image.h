#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {

struct Sprite;

enum class ImageType : std::uint8_t { kSimple, kSliced, kFilled };

// How a filled image shows part of itself. The origin (0..3) is the side, or for radial the point
// of the circle, where the visible part starts: radial 0 bottom, 1 right, 2 top, 3 left;
// horizontal 0 left, 1 right and vertical 0 bottom, 1 top, read as origin % 2 (so the value may
// be set before the method).
enum class FillMethod : std::uint8_t { kHorizontal, kVertical, kRadial360 };

// A sprite (or a plain colour when it has none) stretched over the rectangle. A filled image
// shows the fillAmount part of itself, the rest cut away as fillMethod says (ImageFill.h). Sliced
// images are drawn stretched like simple ones: sprites carry no border sizes.
class Image final : public Graphic {
public:
    Image() : Graphic(GraphicKind::kImage) {}

    const Sprite* sprite() const { return sprite_; }
    void SetSprite(const Sprite* sprite) { sprite_ = sprite; }

    ImageType type() const { return type_; }
    void SetType(ImageType type) { type_ = type; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a value that is not a number is refused with a logged error.
    void SetFillAmount(float amount);
    int fillOrigin() const { return fillOrigin_; }
    // Outside 0..3: a logged error and 0.
    void SetFillOrigin(int origin);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

    // Where the sprite is drawn inside rect: all of it, or with preserveAspect the largest
    // centred part with the sprite's proportions.
    Rect DrawRect(const Rect& rect) const;

private:
    const Sprite* sprite_ = nullptr;
    ImageType type_ = ImageType::kSimple;
    FillMethod fillMethod_ = FillMethod::kHorizontal;
    float fillAmount_ = 1.f;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

// The largest rectangle with the proportions of size, centred in area (area itself when size is
// not positive).
Rect FitPreservingAspect(const Rect& area, glm::vec2 size);

}  // namespace engine
