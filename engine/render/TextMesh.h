#pragma once

#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/render/EnabledList.h"
#include "engine/ui/Color.h"

namespace engine {

// A 3D text label drawn at its object, facing the camera (gate operations, wall hit points,
// squad counts, floating damage numbers).
class TextMesh final : public Component, public EnabledList<TextMesh> {
public:
    void OnEnable() override { Join(); }
    void OnDisable() override { Leave(); }

    // World units per line of text at scale 1.
    float characterSize = 1.f;
    Color color = Color::White();
    // Where labels meet on the screen, this one is placed after the others and may move further
    // to make room: a squad's count, which travels with the squad, gives way to the numbers of
    // the road ahead.
    bool givesWay = false;

    const std::string& text() const { return text_; }
    void SetText(std::string value) { text_ = std::move(value); }

private:
    std::string text_;
};

}  // namespace engine
