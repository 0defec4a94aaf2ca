#pragma once

#include <array>
#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

enum class Key : std::uint8_t {
    kEscape,
    kBack,  // the Android back key
    kSpace,
    kReturn,
    kLeft,
    kRight,
    kF11,
    kF12,
    kCount
};

enum class TouchPhase : std::uint8_t { kBegan, kMoved, kStationary, kEnded };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.f};
    glm::vec2 deltaPosition{0.f};
    TouchPhase phase = TouchPhase::kStationary;
};

// The frame's pointer and key state. Screen positions are in pixels with the origin at the
// bottom-left corner, y up. The backend, tests and the bot all feed it through the same calls;
// edges ("down this frame") last until the end of the frame that saw them.
class Input {
public:
    void PointerDown(glm::vec2 position);
    void PointerMove(glm::vec2 position);
    void PointerUp(glm::vec2 position);
    void KeyDown(Key key);
    void KeyUp(Key key);

    bool GetMouseButtonDown(int button = 0) const { return button == 0 && pointerPressed_; }
    bool GetMouseButton(int button = 0) const { return button == 0 && pointerHeld_; }
    bool GetMouseButtonUp(int button = 0) const { return button == 0 && pointerReleased_; }
    glm::vec2 mousePosition() const { return position_; }

    // The pointer seen as one finger.
    int touchCount() const { return pointerHeld_ || pointerPressed_ || pointerReleased_ ? 1 : 0; }
    Touch GetTouch(int index) const;

    bool GetKeyDown(Key key) const { return keys_[Index(key)].pressed; }
    bool GetKey(Key key) const { return keys_[Index(key)].held; }
    bool GetKeyUp(Key key) const { return keys_[Index(key)].released; }

    // Clears the edges; the runtime calls it at the end of every frame.
    void EndFrame();

private:
    struct KeyState {
        bool pressed = false;
        bool held = false;
        bool released = false;
    };
    static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }

    glm::vec2 position_{0.f};
    glm::vec2 frameStartPosition_{0.f};
    bool pointerPressed_ = false;
    bool pointerHeld_ = false;
    bool pointerReleased_ = false;
    std::array<KeyState, static_cast<std::size_t>(Key::kCount)> keys_{};
};

}  // namespace engine
