#pragma once

namespace engine {

// A rectangle on the screen in pixels: lower-left corner and size, y up.
struct ScreenRect {
    float x = 0.f;
    float y = 0.f;
    float width = 0.f;
    float height = 0.f;

    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// Static view of the current backend's screen, for game code. Without a backend it reports a
// 720x1280 portrait screen whose safe area is the whole screen.
class Screen {
public:
    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;

    static int width();
    static int height();
    static float aspect() { return static_cast<float>(width()) / static_cast<float>(height()); }
    // The part of the screen clear of notches and rounded corners.
    static ScreenRect safeArea();
};

}  // namespace engine
