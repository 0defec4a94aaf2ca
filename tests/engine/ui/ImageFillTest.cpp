/*
 * Checks the polygon that a partly filled image is cut to, in a unit square where (0,0) is the
 * bottom left and (1,1) the top right. Exact corner lists pin down each method, origin and
 * direction, and an area sum then covers the radial method over all origins. The last test goes
 * through a real image to see when its fill amount counts at all.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/ImageFill.h"

namespace engine {
namespace image_fill_test {

using test::UiScene;

// Rounds to thousandths so that whole lists can be compared with ==, in spite of small errors in
// the radial corners. The order of the points is compared too.
std::vector<glm::vec2> Points(const FillShape& shape) {
    std::vector<glm::vec2> points;
    for (int i = 0; i < shape.count; ++i) {
        const glm::vec2 p = shape.points[static_cast<std::size_t>(i)];
        points.push_back(glm::round(p * 1000.f) / 1000.f);
    }
    return points;
}

// Adds up the triangles that share the first point. Taking the absolute value makes the winding
// irrelevant, so both fill directions can use it, and fewer than three points give 0.
float FanArea(const FillShape& shape) {
    float area = 0.f;
    for (int i = 1; i + 1 < shape.count; ++i) {
        const glm::vec2 a = shape.points[static_cast<std::size_t>(i)] - shape.points[0];
        const glm::vec2 b = shape.points[static_cast<std::size_t>(i + 1)] - shape.points[0];
        area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return area;
}

TEST(ImageFillTest, ShapesFollowMethodOriginAndDirection) {
    using P = std::vector<glm::vec2>;
    // Radial shapes start with the centre, then the point on the starting edge, then each corner
    // passed. An eighth clockwise from the left goes from (0,.5) to (0,1), a triangle of area
    // .125.
    const struct {
        const char* name;
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        P points;
    } cases[] = {
        {"left quarter", FillMethod::kHorizontal, 0, true, .25f,
         P{{0, 0}, {0, 1}, {.25f, 1}, {.25f, 0}}},
        {"right quarter", FillMethod::kHorizontal, 1, true, .25f,
         P{{.75f, 0}, {.75f, 1}, {1, 1}, {1, 0}}},
        {"top half", FillMethod::kVertical, 1, true, .5f, P{{0, .5f}, {0, 1}, {1, 1}, {1, .5f}}},
        {"origin 3 reads as the far side", FillMethod::kVertical, 3, true, .5f,
         P{{0, .5f}, {0, 1}, {1, 1}, {1, .5f}}},
        {"quarter clockwise from top", FillMethod::kRadial360, 2, true, .25f,
         P{{.5f, .5f}, {.5f, 1}, {1, 1}, {1, .5f}}},
        {"half anticlockwise from bottom", FillMethod::kRadial360, 0, false, .5f,
         P{{.5f, .5f}, {.5f, 0}, {1, 0}, {1, 1}, {.5f, 1}}},
        {"eighth clockwise from left", FillMethod::kRadial360, 3, true, .125f,
         P{{.5f, .5f}, {0, .5f}, {0, 1}}},
        {"nothing", FillMethod::kRadial360, 0, true, 0.f, P{}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Points(ComputeFillShape(c.method, c.origin, c.clockwise, c.amount)), c.points)
            << c.name;
    }
}

TEST(ImageFillTest, RadialFillCoversItsShareAtEveryEighth) {
    for (int origin = 0; origin < 4; ++origin) {
        for (int eighths = 1; eighths <= 8; ++eighths) {
            const float amount = static_cast<float>(eighths) / 8.f;
            const FillShape shape =
                ComputeFillShape(FillMethod::kRadial360, origin, origin % 2 == 0, amount);
            // Area equals the amount only at multiples of an eighth, where each 45 degree slice of
            // the square has the same area; in between, angle and area differ.
            EXPECT_NEAR(FanArea(shape), amount, 1e-4f) << origin << " " << amount;
        }
    }
    const FillShape full = ComputeFillShape(FillMethod::kRadial360, 1, true, 1.f);
    // The centre, the starting point, four corners and the starting point again to close the turn.
    EXPECT_EQ(full.count, 7);
}

TEST(ImageFillTest, OnlyFilledImagesAreCut) {
    UiScene scene;
    Image& image = scene.AddImage("cooldown", scene.root(), {80, 80});
    image.SetFillAmount(0.5f);
    EXPECT_EQ(FanArea(ComputeFillShape(image)), 1.f);
    image.SetType(ImageType::kFilled);
    EXPECT_NEAR(FanArea(ComputeFillShape(image)), 0.5f, 1e-6f);
}

}  // namespace image_fill_test
}  // namespace engine
