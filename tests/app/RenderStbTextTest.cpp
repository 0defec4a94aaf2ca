/*
 * Checks the stb text rasterizer from bytes to pixels: UTF-8 decoding, the size and colour of a
 * rendered run, wrapping, alignment and the refusal of files that are not fonts. The decoding
 * cases need no font. The layout tests share a fixture that opens the first usable system font and
 * skips without one; they compare Render with Measure, or with the desktop rasterizer's
 * measurements.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/render/StbTextRasterizer.h"

namespace app {
namespace render_stb_text_test {

struct Utf8Case {
    const char* name;
    std::string text;
    std::vector<char32_t> codepoints;
};

class StbUtf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(StbUtf8Test, DecodesOrReplaces) {
    std::vector<char32_t> decoded;
    DecodeUtf8(GetParam().text, decoded);
    EXPECT_EQ(decoded, GetParam().codepoints);
}

// Bytes that form no valid character become one U+FFFD each, not one for the whole sequence. C0 AF
// is a two-byte spelling of "/" and gives two; ED A0 80 would be the surrogate U+D800 and gives
// three; E9 87 lacks its third byte and gives two. In StrayContinuation the literal is split so
// that the "a" is not read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Texts, StbUtf8Test,
    ::testing::Values(Utf8Case{"Ascii", "Lv.1", {U'L', U'v', U'.', U'1'}},
                      Utf8Case{"Chinese", "金币", {0x91D1, 0x5E01}},
                      Utf8Case{"FourBytes", "\xF0\x9F\x98\x80", {0x1F600}},
                      Utf8Case{"StrayContinuation",
                               "\x80"
                               "a",
                               {0xFFFD, U'a'}},
                      Utf8Case{"Overlong", "\xC0\xAF", {0xFFFD, 0xFFFD}},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},
                      Utf8Case{"Truncated", "a\xE9\x87", {U'a', 0xFFFD, 0xFFFD}}),
    [](const auto& info) { return std::string(info.param.name); });

// Columns of a run that hold any ink.
std::pair<int, int> InkColumns(const RgbaImage& image, int fromRow, int toRow) {
    // These starting values are also the result for rows without ink: {width, -1}.
    int first = image.size.x;
    int last = -1;
    for (int y = fromRow; y < toRow; ++y) {
        for (int x = 0; x < image.size.x; ++x) {
            // Ink is judged by alpha, the fourth byte of a pixel; values up to 64 count as faint
            // edges and are ignored.
            if (image.pixels[(static_cast<std::size_t>(y) * image.size.x + x) * 4 + 3] > 64) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

class StbTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const auto& file : DefaultFontFiles()) {
            // The assignment is the test: a file that does not open leaves null, and the next one
            // is tried.
            if ((font_ = StbTextRasterizer::Open(file, nullptr))) {
                return;
            }
        }
        GTEST_SKIP() << "the CJK system font is not installed";
    }
    std::unique_ptr<StbTextRasterizer> font_;
};

TEST_F(StbTextTest, ChineseRunIsWhiteInkOfTheMeasuredSize) {
    const RgbaImage run = font_->Render("开始游戏", 48, 0, LineAlign::kCenter);
    const glm::ivec2 measured = font_->Measure("开始游戏", 48);
    ASSERT_EQ(run.size, measured);
    EXPECT_NEAR(measured.x, 4 * 48, 8) << "four full-width characters at a 48 px em";
    int inked = 0;
    for (std::size_t i = 0; i < run.pixels.size(); i += 4) {
        // The colour stays white even where nothing is drawn; the letter shapes are in the alpha
        // alone.
        ASSERT_EQ(run.pixels[i], 255);
        ASSERT_EQ(run.pixels[i + 2], 255);
        inked += run.pixels[i + 3] > 128 ? 1 : 0;
    }
    EXPECT_GT(inked, measured.x * measured.y / 10);
}

TEST_F(StbTextTest, LaysOutLikeTheDesktopRasterizer) {
    std::unique_ptr<TextRasterizer> desktop = OpenTextRasterizer(DefaultFontFiles());
    ASSERT_NE(desktop, nullptr);
    for (const char* text : {"开始游戏", "Lv.12", "金币 12345"}) {
        for (const int size : {20, 38, 48}) {
            const glm::ivec2 ours = font_->Measure(text, size);
            const glm::ivec2 theirs = desktop->Measure(text, size);
            // The width may differ by 2 pixels plus a fiftieth: a run 192 wide may be off by 5.
            EXPECT_NEAR(ours.x, theirs.x, 2 + theirs.x / 50) << text << " at " << size;
            EXPECT_NEAR(ours.y, theirs.y, 2) << text << " at " << size;
        }
    }
}

TEST_F(StbTextTest, WrapsAtSpacesOrBetweenChineseCharacters) {
    const int line = font_->Measure("x", 30).y;
    const RgbaImage words = font_->Render("gold gold gold", 30, 90, LineAlign::kLeft);
    EXPECT_LE(words.size.x, 90);
    EXPECT_GT(words.size.y, 2 * line) << "a word a line";
    // At 30 pixels a character, 100 holds three, so the eight characters take three lines (3, 3
    // and 2).
    const RgbaImage chinese = font_->Render("开始游戏开始游戏", 30, 100, LineAlign::kLeft);
    EXPECT_LE(chinese.size.x, 100);
    EXPECT_GT(chinese.size.y, 2 * line) << "three characters a line at most";
    const RgbaImage breaks = font_->Render("a\nb", 30, 0, LineAlign::kLeft);
    EXPECT_GT(breaks.size.y, line);
}

TEST_F(StbTextTest, LinesAreAlignedWithinTheRun) {
    const int line = font_->Measure("x", 30).y;
    // Only the first line's rows are searched, where the "i" stands; the row of w's below sets the
    // run's width.
    const std::pair<int, int> rows[] = {{0, line}};
    const RgbaImage right = font_->Render("i\nwwwwww", 30, 0, LineAlign::kRight);
    const RgbaImage left = font_->Render("i\nwwwwww", 30, 0, LineAlign::kLeft);
    const auto [rightFirst, rightLast] = InkColumns(right, rows[0].first, rows[0].second);
    const auto [leftFirst, leftLast] = InkColumns(left, rows[0].first, rows[0].second);
    EXPECT_GT(rightFirst, right.size.x / 2) << "the short line sits at the right";
    EXPECT_LT(leftLast, left.size.x / 2) << "the short line sits at the left";
}

TEST(StbTextFontTest, FileThatIsNoFontIsRefused) {
    std::string error;
    EXPECT_EQ(StbTextRasterizer::Open("/nonexistent/font.ttc", &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(StbTextRasterizer::Open("/etc/hostname", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace render_stb_text_test
}  // namespace app
