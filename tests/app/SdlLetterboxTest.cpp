#include <vector>

#include <gtest/gtest.h>

#include "app/sdl/Letterbox.h"

namespace app {
namespace sdl_letterbox_test {

constexpr glm::ivec2 kLogical{720, 1280};

TEST(SdlLetterboxTest, FitsTheLogicalScreenCentredInTheWindow) {
    struct Case {
        glm::ivec2 window;
        PixelRect expected;
    };
    const std::vector<Case> cases = {
        {{720, 1280}, {0, 0, 720, 1280}},     // exact
        {{1440, 2560}, {0, 0, 1440, 2560}},   // exact at twice the size
        {{360, 640}, {0, 0, 360, 640}},       // smaller, same shape
        {{1920, 1080}, {656, 0, 608, 1080}},  // landscape: bars left and right
        {{720, 1600}, {0, 160, 720, 1280}},   // taller phone: bars top and bottom
        {{1000, 1280}, {140, 0, 720, 1280}},  // wider: bars left and right
        {{1, 1}, {0, 0, 1, 1}},               // tiny: never empty
        {{0, 1280}, {}},                      // no area (minimised)
        {{720, -5}, {}},
    };
    for (const Case& c : cases) {
        const PixelRect got = FitLetterbox(c.window, kLogical);
        EXPECT_EQ(got, c.expected) << c.window.x << "x" << c.window.y << " gave " << got.x << ","
                                   << got.y << " " << got.width << "x" << got.height;
    }
}

TEST(SdlLetterboxTest, WindowPointsBecomeLogicalPixelsFromTheBottomLeft) {
    struct Case {
        glm::ivec2 window;
        glm::vec2 point;  // top-left origin, y down
        glm::vec2 expected;
    };
    const std::vector<Case> cases = {
        {{720, 1280}, {0.f, 0.f}, {0.f, 1280.f}},
        {{720, 1280}, {720.f, 1280.f}, {720.f, 0.f}},
        {{720, 1280}, {100.f, 200.f}, {100.f, 1080.f}},
        {{360, 640}, {90.f, 160.f}, {180.f, 960.f}},     // half-size window scales up
        {{1920, 1080}, {960.f, 540.f}, {360.f, 640.f}},  // centre of a landscape window
        {{1920, 1080}, {656.f, 0.f}, {0.f, 1280.f}},     // corner of the box
        {{1920, 1080}, {10.f, 540.f}, {0.f, 640.f}},     // over the left bar: clamped
        {{1920, 1080}, {1910.f, 1079.f}, {720.f, 1.185185f}},
        {{720, 1600}, {360.f, 160.f}, {360.f, 1280.f}},  // top edge under the top bar
        {{720, 1600}, {360.f, 1500.f}, {360.f, 0.f}},    // in the bottom bar: clamped
        {{0, 0}, {5.f, 5.f}, {360.f, 640.f}},            // no window area: the centre
    };
    for (const Case& c : cases) {
        const glm::vec2 got = WindowToLogical(c.point, c.window, kLogical);
        EXPECT_NEAR(got.x, c.expected.x, 1e-3f) << c.window.x << "x" << c.window.y;
        EXPECT_NEAR(got.y, c.expected.y, 1e-3f) << c.window.x << "x" << c.window.y;
    }
}

}  // namespace sdl_letterbox_test
}  // namespace app
