/*
 * Turns one pointer's position and button state into down, drag, up and click calls on UI objects.
 * Tick runs once per frame and drives Press, Move and Release, which share pointer_ as the record
 * of the current press. Press fills in the targets, Move may start a drag and cancel the click,
 * and Release sends the closing calls and clears the targets.
 */
#include "engine/ui/EventSystem.h"

#include <cmath>

#include <spdlog/spdlog.h>
#include <glm/geometric.hpp>

#include "engine/core/Runtime.h"
#include "engine/platform/Input.h"
#include "engine/ui/UiRaycast.h"

namespace engine {

EventSystem* EventSystem::current_ = nullptr;

EventSystem::EventSystem(Runtime& runtime) : runtime_(runtime) {
    current_ = this;
}

EventSystem::~EventSystem() {
    // An older system that goes away must not unregister a newer one. When the newest goes, none
    // is current, even if an older one still lives.
    if (current_ == this) {
        current_ = nullptr;
    }
}

EventSystem* EventSystem::current() {
    return current_;
}

void EventSystem::SetDragThreshold(float pixels) {
    if (!std::isfinite(pixels) || pixels < 0.f) {
        spdlog::error("drag threshold {} is not a distance in pixels; ignored", pixels);
        return;
    }
    dragThreshold_ = pixels;
}

void EventSystem::Tick() {
    const int frame = runtime_.time().frameCount;
    // lastFrame_ starts at -1, so frame 0 is still handled.
    if (frame == lastFrame_) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            spdlog::warn("EventSystem::Tick ran twice in frame {}; later calls are ignored", frame);
        }
        return;
    }
    lastFrame_ = frame;

    const Input& input = runtime_.input();
    const glm::vec2 position = input.mousePosition();
    if (pressActive_ && input.GetMouseButtonUp()) {
        // The press of an earlier frame ends (a new one may start below).
        Move(position);
        Release(position);
    }
    if (input.GetMouseButtonDown()) {
        Press(position);
    }
    // A press that began and ended in this frame is released here, because the button is already
    // up. A press released above and not renewed skips this block.
    if (pressActive_) {
        Move(position);
        if (!input.GetMouseButton()) {
            Release(position);
        }
    }
}

GameObject* EventSystem::hovered() const {
    return RaycastUi(runtime_.input().mousePosition());
}

void EventSystem::Press(glm::vec2 position) {
    pointer_ = PointerEventData{};
    pointer_.position = position;
    pointer_.pressPosition = position;
    pointer_.eligibleForClick = true;
    pointer_.hit = RaycastUi(position);
    pressActive_ = true;

    const Ref<GameObject> pressed = FindEventHandler<IPointerDownHandler>(pointer_.hit.Get());
    SendEvent<IPointerDownHandler>(
        pressed.Get(), [this](IPointerDownHandler& handler) { handler.OnPointerDown(pointer_); });
    // Assigned after OnPointerDown has been sent. An object that takes only clicks has no down
    // handler, so the click handler then becomes the pressed object that Release compares with.
    pointer_.pointerPress = pressed;
    if (!pointer_.pointerPress) {
        pointer_.pointerPress = FindEventHandler<IPointerClickHandler>(pointer_.hit.Get());
    }
    pointer_.pointerDrag = FindEventHandler<IDragHandler>(pointer_.hit.Get());
}

void EventSystem::Move(glm::vec2 position) {
    pointer_.delta = position - pointer_.position;
    pointer_.position = position;
    // The position is updated even when nothing handles drags; a pointer at rest sends no OnDrag.
    if (!pointer_.pointerDrag || pointer_.delta == glm::vec2(0.f)) {
        return;
    }
    if (!pointer_.dragging) {
        // Measured from the press, so slow movement adds up: with a threshold of 10, two moves of
        // 6 pixels in one direction start the drag on the second. OnBeginDrag and the first OnDrag
        // then both carry a delta of 6, not 12.
        if (glm::length(position - pointer_.pressPosition) < dragThreshold_) {
            return;
        }
        pointer_.dragging = true;
        SendEvent<IDragHandler>(pointer_.pointerDrag.Get(),
                                [this](IDragHandler& handler) { handler.OnBeginDrag(pointer_); });
        // An object that handles both press and drag keeps its press and can still be clicked
        // after dragging. Otherwise the press ends now, and clearing pointerPress keeps Release
        // from sending a second OnPointerUp.
        if (pointer_.pointerPress != pointer_.pointerDrag) {
            SendEvent<IPointerUpHandler>(pointer_.pointerPress.Get(),
                                         [this](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
            pointer_.pointerPress = nullptr;
            pointer_.eligibleForClick = false;
        }
    }
    SendEvent<IDragHandler>(pointer_.pointerDrag.Get(),
                            [this](IDragHandler& handler) { handler.OnDrag(pointer_); });
}

void EventSystem::Release(glm::vec2 position) {
    pointer_.position = position;
    pointer_.hit = RaycastUi(position);
    // Looked up before any handler runs, so changes that OnPointerUp makes to the scene do not
    // move the click elsewhere.
    const Ref<GameObject> clickHandler = FindEventHandler<IPointerClickHandler>(pointer_.hit.Get());

    SendEvent<IPointerUpHandler>(pointer_.pointerPress.Get(), [this](IPointerUpHandler& handler) {
        handler.OnPointerUp(pointer_);
    });
    GameObject* pressed = pointer_.pointerPress.Get();
    if (pointer_.eligibleForClick && pressed && clickHandler == pressed) {
        SendEvent<IPointerClickHandler>(
            pressed, [this](IPointerClickHandler& handler) { handler.OnPointerClick(pointer_); });
    }
    if (pointer_.dragging) {
        SendEvent<IDragHandler>(pointer_.pointerDrag.Get(),
                                [this](IDragHandler& handler) { handler.OnEndDrag(pointer_); });
    }
    // Cleared only after the last send, so the handlers still see the full press; position and hit
    // remain readable through pointer().
    pointer_.pointerPress = nullptr;
    pointer_.pointerDrag = nullptr;
    pointer_.dragging = false;
    pointer_.eligibleForClick = false;
    pressActive_ = false;
}

}  // namespace engine
