/*
 * Stands in for a real platform by holding screen geometry and events that the caller supplies.
 * Queue calls and app requests only store; nothing reaches Input or the runtime until PollEvents
 * replays and empties them. The safe area stays inside the screen because both setters and the
 * constructor keep the two in step.
 */
#include "engine/platform/HeadlessBackend.h"

#include <spdlog/spdlog.h>

namespace engine {

namespace {
ScreenRect WholeScreen(glm::ivec2 size) {
    return {0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y)};
}
bool ValidSize(glm::ivec2 size) {
    return size.x > 0 && size.y > 0;
}
}  // namespace

// WholeScreen reads the member, not the argument, so screenSize_ must stay declared before
// safeArea_ in the class.
HeadlessBackend::HeadlessBackend(glm::ivec2 screenSize)
    : screenSize_(ValidSize(screenSize)
                      ? screenSize
                      : glm::ivec2(Screen::kDefaultWidth, Screen::kDefaultHeight)),
      safeArea_(WholeScreen(screenSize_)) {
    // Tests the argument again, because the member already holds the fallback.
    if (!ValidSize(screenSize)) {
        spdlog::error("headless backend: screen size {}x{} is not positive; using {}x{}",
                      screenSize.x, screenSize.y, screenSize_.x, screenSize_.y);
    }
}

void HeadlessBackend::SetScreenSize(glm::ivec2 size) {
    if (!ValidSize(size)) {
        spdlog::error("headless backend: screen size {}x{} is not positive; kept {}x{}", size.x,
                      size.y, screenSize_.x, screenSize_.y);
        return;
    }
    screenSize_ = size;
    // An area set earlier may not fit the new size, so a custom safe area has to be set after the
    // size.
    safeArea_ = WholeScreen(size);
}

void HeadlessBackend::SetSafeArea(const ScreenRect& area) {
    // On a 720x1280 screen, y 100 with height 1200 ends at 1300 and is refused. A NaN field fails
    // the comparisons too.
    const bool inside = area.x >= 0.f && area.y >= 0.f && area.width >= 0.f && area.height >= 0.f &&
                        area.x + area.width <= static_cast<float>(screenSize_.x) &&
                        area.y + area.height <= static_cast<float>(screenSize_.y);
    if (!inside) {
        spdlog::error("headless backend: safe area ({}, {}, {}, {}) is not within the {}x{} screen",
                      area.x, area.y, area.width, area.height, screenSize_.x, screenSize_.y);
        return;
    }
    safeArea_ = area;
}

void HeadlessBackend::QueuePointerDown(glm::vec2 position) {
    pendingInput_.push_back({InputEvent::Kind::kPointerDown, position});
}
void HeadlessBackend::QueuePointerMove(glm::vec2 position) {
    pendingInput_.push_back({InputEvent::Kind::kPointerMove, position});
}
void HeadlessBackend::QueuePointerUp(glm::vec2 position) {
    pendingInput_.push_back({InputEvent::Kind::kPointerUp, position});
}
void HeadlessBackend::QueueKeyDown(Key key) {
    pendingInput_.push_back({InputEvent::Kind::kKeyDown, {}, key});
}
void HeadlessBackend::QueueKeyUp(Key key) {
    pendingInput_.push_back({InputEvent::Kind::kKeyUp, {}, key});
}

AppEvents HeadlessBackend::PollEvents(Input& input) {
    // One list holds pointer and key events, so they replay in the order queued; a down and an up
    // queued together land in the same frame.
    for (const InputEvent& event : pendingInput_) {
        switch (event.kind) {
            case InputEvent::Kind::kPointerDown:
                input.PointerDown(event.position);
                break;
            case InputEvent::Kind::kPointerMove:
                input.PointerMove(event.position);
                break;
            case InputEvent::Kind::kPointerUp:
                input.PointerUp(event.position);
                break;
            case InputEvent::Kind::kKeyDown:
                input.KeyDown(event.key);
                break;
            case InputEvent::Kind::kKeyUp:
                input.KeyUp(event.key);
                break;
        }
    }
    pendingInput_.clear();
    const AppEvents events = pendingEvents_;
    // Reset so that a request is reported by one poll; repeats before that poll merge into one
    // flag.
    pendingEvents_ = {};
    return events;
}

}  // namespace engine
