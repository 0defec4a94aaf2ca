#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

class RectTransform;

// The scale of a canvas scaled with the screen size: the geometric blend of width and height
// ratios, matchWidthOrHeight 0 following the width and 1 the height. 1 when a size is not
// positive.
float CanvasScaleFactor(glm::vec2 screen, glm::vec2 reference, float matchWidthOrHeight);

// A screen-space overlay canvas. Its object is placed so that the world is the screen in pixels
// (origin bottom-left, y up): the canvas rectangle covers the screen (Screen::width/height) and
// is the screen size / scaleFactor() in canvas units. It lays itself out when enabled and again
// after a frame's updates when the screen size has changed. Canvases draw and take the pointer in
// sortingOrder (higher on top; equal orders by enable order, later on top). A Canvas below another
// canvas is part of that one: only root canvases are laid out, sorted and drawn. The layer
// containers of the panel manager are plain child objects found by name. The canvas object should
// not be rotated or moved by its parents.
class Canvas final : public Component {
public:
    static constexpr glm::vec2 kDefaultReferenceResolution{720.f, 1280.f};

    glm::vec2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(glm::vec2 resolution);
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float match);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order);

    float scaleFactor() const { return scaleFactor_; }
    bool isRootCanvas() const;
    RectTransform& rectTransform() const;

    // Lays the canvas out for the current screen size.
    void Refresh();
    // The enabled canvases, bottom first (nested ones included: check isRootCanvas).
    static const std::vector<Canvas*>& enabledCanvases() { return Enabled(); }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    static std::vector<Canvas*>& Enabled();
    static void SortEnabled();

    glm::vec2 referenceResolution_ = kDefaultReferenceResolution;
    float matchWidthOrHeight_ = 0.f;
    int sortingOrder_ = 0;
    float scaleFactor_ = 1.f;
    glm::vec2 laidOutFor_{0.f};  // the screen size of the last layout
    std::uint64_t enableSerial_ = 0;
};

}  // namespace engine
