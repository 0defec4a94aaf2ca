#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "app/web/SafeArea.h"

namespace app {
namespace web_safe_area_test {

constexpr glm::ivec2 kLogical{720, 1280};

struct SafeCase {
    const char* name;
    glm::vec2 canvas;
    SafeInsets insets;
    engine::ScreenRect expected;
};

class WebSafeAreaTest : public ::testing::TestWithParam<SafeCase> {};

TEST_P(WebSafeAreaTest, InsetsBecomeTheClearPartOfTheLogicalScreen) {
    const SafeCase& c = GetParam();
    EXPECT_EQ(SafeAreaOnScreen(c.canvas, c.insets, kLogical), c.expected);
}

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Screens, WebSafeAreaTest,
    ::testing::Values(
        // 360x640 CSS pixels is exactly half the logical screen: insets count double.
        SafeCase{"NoInsets", {360, 640}, {}, {0, 0, 720, 1280}},
        SafeCase{"NotchAndHomeBar", {360, 640}, {22, 0, 17, 0}, {0, 34, 720, 1202}},
        SafeCase{"SideInsets", {360, 640}, {0, 10, 0, 5}, {10, 0, 690, 1280}},
        // A tall phone: the 9:16 screen is letterboxed with 78 CSS px bars above and below,
        // which the 44 px notch and 34 px home bar fall within.
        SafeCase{"TallPhoneBarsTakeTheInsets", {390, 850}, {44, 0, 34, 0}, {0, 0, 720, 1280}},
        SafeCase{"TallPhoneNotchReachesIn", {390, 850}, {100, 0, 0, 0}, {0, 0, 720, 1240}},
        SafeCase{"BadInsetsCountAsNone", {360, 640}, {-5, kNan, -1, 0}, {0, 0, 720, 1280}},
        SafeCase{"InsetsCoveringAllCountAsNone", {360, 640}, {400, 0, 400, 0}, {0, 0, 720, 1280}},
        SafeCase{"NoCanvasIsTheWholeScreen", {0, 0}, {10, 10, 10, 10}, {0, 0, 720, 1280}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace web_safe_area_test
}  // namespace app
