/*
 * Asks the current backend on each call, so a swapped or resized backend shows at once and nothing
 * is cached.
 */
#include "engine/platform/Screen.h"

#include <algorithm>

#include "engine/platform/Backend.h"

namespace engine {

int Screen::width() {
    const Backend* backend = Backend::Current();
    return backend ? std::max(1, backend->screenSize().x) : kDefaultWidth;
}

int Screen::height() {
    const Backend* backend = Backend::Current();
    // Clamped to at least 1 so that aspect never divides by zero.
    return backend ? std::max(1, backend->screenSize().y) : kDefaultHeight;
}

ScreenRect Screen::safeArea() {
    const Backend* backend = Backend::Current();
    if (!backend) {
        return {0.f, 0.f, static_cast<float>(kDefaultWidth), static_cast<float>(kDefaultHeight)};
    }
    return backend->safeArea();
}

}  // namespace engine
