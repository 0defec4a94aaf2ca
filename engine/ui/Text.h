#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor : std::uint8_t {
    kUpperLeft,
    kUpperCenter,
    kUpperRight,
    kMiddleLeft,
    kMiddleCenter,
    kMiddleRight,
    kLowerLeft,
    kLowerCenter,
    kLowerRight,
};

// A UTF-8 label (Chinese included) drawn in its rectangle. With bestFit the renderer picks the
// largest size between bestFitMinSize and bestFitMaxSize that fits the rectangle (FitFontSize).
class Text final : public Graphic {
public:
    Text() : Graphic(GraphicKind::kText) {}

    const std::string& text() const { return text_; }
    // Ill-formed UTF-8 is logged and its bad bytes replaced by U+FFFD.
    void SetText(std::string_view text);

    int fontSize() const { return fontSize_; }
    // A size below 1 is refused with a logged error.
    void SetFontSize(int size);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment);
    bool bestFit() const { return bestFit_; }
    void SetBestFit(bool bestFit);
    int bestFitMinSize() const { return bestFitMinSize_; }
    int bestFitMaxSize() const { return bestFitMaxSize_; }
    // Needs 1 <= minSize <= maxSize; otherwise refused with a logged error.
    void SetBestFitRange(int minSize, int maxSize);

    // Changes whenever the text, size, alignment or fitting changes (for the renderer's caches).
    std::uint32_t version() const { return version_; }

private:
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::kUpperLeft;
    bool bestFit_ = false;
    int bestFitMinSize_ = 10;
    int bestFitMaxSize_ = 40;
    std::uint32_t version_ = 0;
};

// The largest font size in minSize..maxSize whose measured extent fits box; minSize when none
// does. measure(size) gives the text's extent at that size and must grow with the size.
int FitFontSize(int minSize, int maxSize, glm::vec2 box,
                const std::function<glm::vec2(int size)>& measure);

}  // namespace engine
