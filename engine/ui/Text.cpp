/*
 * Setters of a label that keep its text valid UTF-8 and its sizes in range, and the search behind
 * best fit. Each accepted change adds one to version_, so a cache that remembers the number can
 * tell its layout is stale; refused values leave it alone.
 */
#include "engine/ui/Text.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Utf8.h"

namespace engine {

void Text::SetText(std::string_view text) {
    if (text == text_) {
        return;
    }
    if (IsValidUtf8(text)) {
        text_.assign(text);
    } else {
        spdlog::error("Text '{}': text is not valid UTF-8; bad bytes replaced",
                      gameObject().name());
        text_ = SanitizeUtf8(text);
    }
    ++version_;
}

void Text::SetFontSize(int size) {
    if (size < 1) {
        spdlog::error("Text '{}': font size {} is below 1; ignored", gameObject().name(), size);
        return;
    }
    fontSize_ = size;
    ++version_;
}

void Text::SetAlignment(TextAnchor alignment) {
    alignment_ = alignment;
    ++version_;
}

void Text::SetBestFit(bool bestFit) {
    bestFit_ = bestFit;
    ++version_;
}

void Text::SetBestFitRange(int minSize, int maxSize) {
    if (minSize < 1 || maxSize < minSize) {
        spdlog::error("Text '{}': best-fit sizes {}..{} are not a range from 1 up; ignored",
                      gameObject().name(), minSize, maxSize);
        return;
    }
    bestFitMinSize_ = minSize;
    bestFitMaxSize_ = maxSize;
    ++version_;
}

int FitFontSize(int minSize, int maxSize, glm::vec2 box,
                const std::function<glm::vec2(int size)>& measure) {
    const auto fits = [&](int size) {
        const glm::vec2 extent = measure(size);
        return extent.x <= box.x && extent.y <= box.y;
    };
    int lo = minSize;  // the best size known to fit (or minSize)
    int hi = maxSize;
    // Once this has passed, lo is a size that fits, and the loop keeps it so.
    if (hi < lo || !fits(lo)) {
        return minSize;
    }
    while (lo < hi) {
        // Rounds up so that lo advances on every hit: with lo 10 and hi 11, mid is 11. Rounding
        // down would give 10 again and never end.
        const int mid = lo + (hi - lo + 1) / 2;
        if (fits(mid)) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return lo;
}

}  // namespace engine
