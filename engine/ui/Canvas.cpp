/*
 * Fits root canvases to the screen and keeps a shared list of enabled canvases in drawing order.
 * Enabling a canvas, changing its scaling settings or a new screen size seen in LateUpdate leads
 * to Refresh, which derives the scale factor and places the rectangle. The list is sorted again
 * when a canvas is enabled or its order changes.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>
#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

glm::vec2 ScreenPixels() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

bool Positive(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && v.x > 0.f && v.y > 0.f;
}

}  // namespace

float CanvasScaleFactor(glm::vec2 screen, glm::vec2 reference, float matchWidthOrHeight) {
    if (!Positive(screen) || !Positive(reference)) {
        return 1.f;
    }
    const float match =
        std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.f, 1.f) : 0.f;
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // Blending logarithms gives a geometric mean: ratios 2 and 0.5 at match 0.5 give exp2(1 + (-1
    // - 1) * 0.5) = 1, where a plain average gives 1.25.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Canvas::SetReferenceResolution(glm::vec2 resolution) {
    if (!Positive(resolution)) {
        spdlog::error("Canvas '{}': reference resolution {}x{} is not positive; ignored",
                      gameObject().name(), resolution.x, resolution.y);
        return;
    }
    referenceResolution_ = resolution;
    Refresh();
}

void Canvas::SetMatchWidthOrHeight(float match) {
    if (!std::isfinite(match)) {
        spdlog::error("Canvas '{}': matchWidthOrHeight is not a number; ignored",
                      gameObject().name());
        return;
    }
    matchWidthOrHeight_ = std::clamp(match, 0.f, 1.f);
    Refresh();
}

void Canvas::SetSortingOrder(int order) {
    sortingOrder_ = order;
    SortEnabled();
}

bool Canvas::isRootCanvas() const {
    const Transform* parent = transform().parent();
    return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

RectTransform& Canvas::rectTransform() const {
    return RequireRectTransform(gameObject());
}

void Canvas::Refresh() {
    if (!isActiveAndEnabled() || !isRootCanvas()) {
        return;
    }
    const glm::vec2 screen = ScreenPixels();
    // Recorded only past the guard above, so a canvas that has only been nested still differs in
    // LateUpdate and is laid out once it becomes a root.
    laidOutFor_ = screen;
    scaleFactor_ = CanvasScaleFactor(screen, referenceResolution_, matchWidthOrHeight_);
    RectTransform& rect = rectTransform();
    rect.SetPivot({0.5f, 0.5f});
    // A 1440x2560 screen with a 720x1280 reference gives scale 2 and a size of 720x1280 canvas
    // units.
    rect.SetSizeDelta(screen / scaleFactor_);

    Transform& t = transform();
    t.SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    const glm::vec3 parentScale = t.parent() ? t.parent()->lossyScale() : glm::vec3(1.f);
    // Dividing by the parent's scale cancels it; with a zero component the local scale stays as it
    // was.
    if (parentScale.x != 0.f && parentScale.y != 0.f && parentScale.z != 0.f) {
        t.SetLocalScale(glm::vec3(scaleFactor_) / parentScale);
    }
    // With the pivot centred, half the screen size puts the bottom-left corner at the world
    // origin.
    t.SetPosition({screen.x * 0.5f, screen.y * 0.5f, 0.f});
}

void Canvas::OnEnable() {
    static std::uint64_t serial = 0;
    // Re-enabling takes a higher serial, which puts the canvas above those of equal order;
    // std::sort alone does not keep equal elements in place.
    enableSerial_ = ++serial;
    Enabled().push_back(this);
    SortEnabled();
    Refresh();
}

void Canvas::OnDisable() {
    auto& enabled = Enabled();
    enabled.erase(std::remove(enabled.begin(), enabled.end(), this), enabled.end());
}

void Canvas::LateUpdate() {
    if (ScreenPixels() != laidOutFor_) {
        Refresh();
    }
}

std::vector<Canvas*>& Canvas::Enabled() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

void Canvas::SortEnabled() {
    std::sort(Enabled().begin(), Enabled().end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder_ != b->sortingOrder_ ? a->sortingOrder_ < b->sortingOrder_
                                                    : a->enableSerial_ < b->enableSerial_;
    });
}

}  // namespace engine
