#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class GameObject;
class Runtime;

// Turns the runtime's pointer input into UI events, as a finger on the screen would: a press or
// release raycasts the top-most UI target under the pointer (RaycastUi), and Tick sends
//   press:   OnPointerDown to the hit's handler (walking up through the parents);
//   moving:  once the pointer is dragThreshold pixels from the press, OnBeginDrag and then, on
//            every frame it moves, OnDrag (with the frame's delta) to the hit's drag handler; a
//            drag handled elsewhere than the press cancels the click and ends the press;
//   release: OnPointerUp to the pressed object, OnPointerClick when the release lands on the
//            same click handler, and OnEndDrag.
// A press and release within one frame is a click. Owned by the front end next to the runtime;
// game code reaches it through current(). One pointer, like the Input it reads.
class EventSystem {
public:
    explicit EventSystem(Runtime& runtime);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The newest live event system, or null.
    static EventSystem* current();

    // Reads this frame's pointer and sends the events. Call once per frame after the input has
    // been fed and before the frame's fixed steps; a second call in the same frame is ignored.
    void Tick();

    // Whether the pointer is over a UI target now (one raycast per call).
    bool IsPointerOverUI() const { return hovered() != nullptr; }
    // The top-most UI target under the pointer now, or null.
    GameObject* hovered() const;
    // The current (or last) press.
    const PointerEventData& pointer() const { return pointer_; }
    bool isPressed() const { return pressActive_; }

    float dragThreshold() const { return dragThreshold_; }
    // Pixels; a negative or non-finite value is refused with a logged error.
    void SetDragThreshold(float pixels);

private:
    void Press(glm::vec2 position);
    void Move(glm::vec2 position);
    void Release(glm::vec2 position);

    static EventSystem* current_;

    Runtime& runtime_;
    PointerEventData pointer_;
    float dragThreshold_ = 10.f;
    int lastFrame_ = -1;
    bool pressActive_ = false;
};

}  // namespace engine
