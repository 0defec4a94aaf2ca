/*
 * Checks PNG writing and reading by round trips through a temporary directory, and screenshots by
 * painting a known frame and reading the file back. Refused input must give a reason in the error
 * string, and refused writes must leave no file. Only the test that takes a real screenshot needs
 * an OpenGL context, and it skips without one.
 */
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "RenderGlContext.h"
#include "app/render/Png.h"
#include "app/render/Screenshot.h"

namespace app {
namespace render_png_test {

// Owns a fresh directory for one test and removes it with its contents at the end of the scope,
// also when an ASSERT returns early.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six trailing X characters in place, so the pattern must be a
        // writable string ending in them.
        std::string pattern = std::filesystem::temp_directory_path() / "squadrun-render-XXXXXX";
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::filesystem::path operator/(const char* name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

TEST(RenderPngTest, WrittenImageReadsBackTheSame) {
    const TempDir dir;
    RgbaImage image;
    image.size = {3, 2};
    for (int i = 0; i < 6; ++i) {
        // Pixel 2, for example, is (80, 175, 7, 200). The largest value, 40 * 5 = 200, still fits
        // a byte, and an alpha other than 255 would show a lost alpha channel.
        const auto v = static_cast<std::uint8_t>(40 * i);
        image.pixels.insert(image.pixels.end(), {v, static_cast<std::uint8_t>(255 - v), 7, 200});
    }
    std::string error;
    ASSERT_TRUE(WritePng(dir / "small.png", image, error)) << error;
    RgbaImage read;
    ASSERT_TRUE(ReadPng(dir / "small.png", read, error)) << error;
    EXPECT_EQ(read.size, image.size);
    EXPECT_EQ(read.pixels, image.pixels);
}

TEST(RenderPngTest, BadInputIsRefusedWithAReason) {
    const TempDir dir;
    std::ofstream(dir / "text.png") << "not a picture at all";
    RgbaImage image;
    std::string error;
    EXPECT_FALSE(ReadPng(dir / "text.png", image, error));
    EXPECT_FALSE(error.empty());
    // Cleared before the next call, so that a reason found afterwards can only come from that
    // call.
    error.clear();
    EXPECT_FALSE(ReadPng(dir / "absent.png", image, error));
    EXPECT_FALSE(error.empty());

    RgbaImage mismatched;
    mismatched.size = {4, 4};
    // A 4 by 4 image needs 64 bytes, so 10 cannot match its size.
    mismatched.pixels.resize(10);
    error.clear();
    EXPECT_FALSE(WritePng(dir / "bad.png", mismatched, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.png"));
}

TEST(RenderPngTest, ScreenshotIsTheFrameRightSideUp) {
    const test::RenderGlContext gl;
    if (!gl.ok()) {
        GTEST_SKIP() << "no OpenGL context here: " << gl.error();
    }
    // Red bottom half, blue top half.
    const glm::ivec2 size = test::RenderGlContext::kSize;
    glViewport(0, 0, size.x, size.y);
    // glClear ignores the viewport but obeys the scissor box, which is how each half gets its own
    // colour.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, size.x, size.y / 2);
    glClearColor(1.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(0, size.y / 2, size.x, size.y / 2);
    glClearColor(0.f, 0.f, 1.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);

    const TempDir dir;
    std::string error;
    ASSERT_TRUE(WriteScreenshotPng(dir / "shot.png", size.x, size.y, error)) << error;
    RgbaImage shot;
    ASSERT_TRUE(ReadPng(dir / "shot.png", shot, error)) << error;
    ASSERT_EQ(shot.size, size);
    // Rows in the file count from the top, while OpenGL counts from the bottom: row 0 must be the
    // blue half and row 1279 the red one.
    const auto pixel = [&](int x, int row) {
        return &shot.pixels[(static_cast<std::size_t>(row) * size.x + x) * 4];
    };
    EXPECT_EQ(pixel(10, 0)[2], 255) << "top row is blue";
    EXPECT_EQ(pixel(10, 0)[0], 0);
    EXPECT_EQ(pixel(10, size.y - 1)[0], 255) << "bottom row is red";
    EXPECT_EQ(pixel(10, size.y - 1)[2], 0);
}

TEST(RenderPngTest, ScreenshotRefusesImpossibleSizes) {
    const TempDir dir;
    std::string error;
    // No context is made in this test, so the size has to be refused before any OpenGL call.
    EXPECT_FALSE(WriteScreenshotPng(dir / "none.png", 0, 10, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "none.png"));
}

}  // namespace render_png_test
}  // namespace app
