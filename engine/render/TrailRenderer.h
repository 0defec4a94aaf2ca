#pragma once

#include "engine/core/Component.h"
#include "engine/render/EnabledList.h"
#include "engine/ui/Color.h"

namespace engine {

// A ribbon behind a moving object. The renderer keeps the recent positions; Clear asks it to
// forget them (a pooled bullet must not draw a streak from its last flight).
class TrailRenderer final : public Component, public EnabledList<TrailRenderer> {
public:
    void OnEnable() override { Join(); }
    void OnDisable() override { Leave(); }

    float time = 0.25f;  // seconds of history drawn
    float width = 0.15f;
    Color color = Color::White();
    bool emitting = true;

    void Clear() { ++clearCount_; }
    // Bumped by every Clear; the renderer drops its history when this changes.
    unsigned clearCount() const { return clearCount_; }

private:
    unsigned clearCount_ = 0;
};

}  // namespace engine
