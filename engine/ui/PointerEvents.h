#pragma once

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

// The pointer as the UI sees it during one event. Positions are screen pixels, origin
// bottom-left, y up.
struct PointerEventData {
    glm::vec2 position{0.f};
    glm::vec2 delta{0.f};  // movement since the previous frame
    glm::vec2 pressPosition{0.f};
    Ref<GameObject> hit;           // the top-most raycast target under the pointer
    Ref<GameObject> pointerPress;  // the object that took the press
    Ref<GameObject> pointerDrag;   // the object that takes the drag
    bool dragging = false;
    bool eligibleForClick = false;
};

// Pointer handlers: a Component subclass also derives from the interfaces of the events it
// wants. The event system sends each event to the first object, from the one hit up through its
// parents, with a live component implementing that interface, and there to every such component.
class IPointerDownHandler {
public:
    virtual void OnPointerDown(const PointerEventData& event) = 0;

protected:
    ~IPointerDownHandler() = default;
};

class IPointerUpHandler {
public:
    virtual void OnPointerUp(const PointerEventData& event) = 0;

protected:
    ~IPointerUpHandler() = default;
};

// A press and a release that reach the same object.
class IPointerClickHandler {
public:
    virtual void OnPointerClick(const PointerEventData& event) = 0;

protected:
    ~IPointerClickHandler() = default;
};

// A press that has moved past the drag threshold: OnBeginDrag once, OnDrag on every frame that
// moves, OnEndDrag on release.
class IDragHandler {
public:
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData& event) = 0;
    virtual void OnEndDrag(const PointerEventData&) {}

protected:
    ~IDragHandler() = default;
};

// The object that would take an event of kind Handler hit at `start`: start or its nearest
// ancestor with a live Handler component. Null when none.
template <class Handler>
GameObject* FindEventHandler(GameObject* start) {
    for (GameObject* object = start; object;
         object = object->transform().parent() ? &object->transform().parent()->gameObject()
                                               : nullptr) {
        for (const auto& component : object->components()) {
            if (component->isActiveAndEnabled() && dynamic_cast<Handler*>(component.get())) {
                return object;
            }
        }
    }
    return nullptr;
}

// Calls send(handler) on every live Handler component of object, stopping if a handler
// destroys the object. False when it has none.
template <class Handler, class Send>
bool SendEvent(GameObject* object, Send&& send) {
    bool sent = false;
    const Ref<GameObject> alive(object);
    for (std::size_t i = 0; alive && i < object->components().size(); ++i) {
        Component* component = object->components()[i].get();
        if (auto* handler = dynamic_cast<Handler*>(component);
            handler && component->isActiveAndEnabled()) {
            sent = true;
            send(*handler);
        }
    }
    return sent;
}

}  // namespace engine
