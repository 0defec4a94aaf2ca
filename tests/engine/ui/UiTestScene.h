#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Runtime.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::test {

// Makes a backend the current one for its lifetime.
class CurrentBackend {
public:
    explicit CurrentBackend(Backend& backend) : previous_(Backend::SetCurrent(&backend)) {}
    ~CurrentBackend() { Backend::SetCurrent(previous_); }
    CurrentBackend(const CurrentBackend&) = delete;
    CurrentBackend& operator=(const CurrentBackend&) = delete;

private:
    Backend* previous_;
};

// A 720x1280 headless screen with one canvas, an event system and a finger.
class UiScene {
public:
    static constexpr glm::vec2 kScreen{720.f, 1280.f};
    static constexpr glm::vec2 kCenter{360.f, 640.f};

    Canvas& AddCanvas(std::string name, int sortingOrder = 0) {
        GameObject& object = CreateUiObject(runtime, std::move(name)).gameObject();
        Canvas& added = *object.AddComponent<Canvas>();
        added.SetSortingOrder(sortingOrder);
        return added;
    }

    // A rectangle anchored at its parent's centre, at `position` from it.
    RectTransform& Add(std::string name, Transform* parent, glm::vec2 size,
                       glm::vec2 position = {0.f, 0.f}) {
        RectTransform& rect = CreateUiObject(runtime, std::move(name), parent);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return rect;
    }
    Image& AddImage(std::string name, Transform* parent, glm::vec2 size,
                    glm::vec2 position = {0.f, 0.f}) {
        return *Add(std::move(name), parent, size, position).gameObject().AddComponent<Image>();
    }
    Button& AddButton(std::string name, Transform* parent, glm::vec2 size,
                      glm::vec2 position = {0.f, 0.f}) {
        GameObject& object = AddImage(std::move(name), parent, size, position).gameObject();
        return *object.AddComponent<Button>();
    }
    Transform* root() { return &canvas.transform(); }

    // One frame; the runtime's event system reads the input first.
    void Step() { runtime.Frame(1.f / 60.f); }
    void Down(glm::vec2 p) {
        runtime.input().PointerDown(p);
        Step();
    }
    void MoveTo(glm::vec2 p) {
        runtime.input().PointerMove(p);
        Step();
    }
    void Up(glm::vec2 p) {
        runtime.input().PointerUp(p);
        Step();
    }
    void Tap(glm::vec2 p) {
        Down(p);
        Up(p);
    }

    // Canvases lay themselves out again after the next frame's updates.
    void Resize(glm::ivec2 size) {
        backend.SetScreenSize(size);
        Step();
    }

    HeadlessBackend backend{glm::ivec2(kScreen)};
    CurrentBackend current{backend};
    Runtime runtime;
    EventSystem& events = runtime.eventSystem();
    Canvas& canvas = AddCanvas("Canvas");
};

}  // namespace engine::test
