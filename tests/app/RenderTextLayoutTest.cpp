/*
 * Checks the UTF-8 decoder and the layout that turns a string into placed glyphs. Decoding is
 * table-driven: each row gives the input bytes and the code points expected from them. The layout
 * tests run once per rasterizer, picked in SetUp by the parameter string, and share one layout
 * object, so its glyphs and size are read right after the LayOut call they belong to. The last
 * tests hold the two rasterizers' measurements against each other and check that a file which is
 * no font is refused with a message. Tests that need the CJK font skip themselves when none opens.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/render/StbTextRasterizer.h"
#include "app/render/TextLayout.h"

namespace app {
namespace render_text_layout_test {

struct Utf8Case {
    // Becomes part of the gtest test name, so it must be unique in the table and hold only letters
    // and digits.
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

// Bad input gives one U+FFFD per rejected byte, not one per sequence: the three bytes ED A0 80
// give three, the cut-off E9 87 gives two. Decoding resumes right after, so the "a" behind a stray
// byte survives. That literal is split because a hex escape swallows following hex digits, and "a"
// is one.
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

// The layout over each rasterizer: the web build's and the desktop's.
class TextLayoutTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // Wrapped in a string so that the characters are compared, not the pointers.
        if (std::string(GetParam()) == "Desktop") {
            font_ = OpenTextRasterizer(DefaultFontFiles());
        } else {
            // The first file that opens wins. Failures on the way are not reported, hence the null
            // error pointer.
            for (const auto& file : DefaultFontFiles()) {
                if ((font_ = StbTextRasterizer::Open(file, nullptr))) {
                    break;
                }
            }
        }
        if (font_ == nullptr) {
            // Skipping in SetUp keeps the test body from running, so the tests can dereference
            // font_ without a check.
            GTEST_SKIP() << "the CJK system font is not installed";
        }
    }
    // The pen positions of the glyphs on the line whose top is at `top`.
    std::vector<int> PensOnLine(int top) const {
        std::vector<int> pens;
        for (const PlacedGlyph& glyph : layout_.glyphs()) {
            // An exact match is enough because pen.y is the line's top: 0 for the first line,
            // lineSkip for the second.
            if (glyph.pen.y == top) {
                pens.push_back(glyph.pen.x);
            }
        }
        return pens;
    }
    std::unique_ptr<TextRasterizer> font_;
    TextLayout layout_;
    GlyphBitmap glyph_;
};

TEST_P(TextLayoutTest, ChineseGlyphsAreInkedInsideARunOfTheMeasuredSize) {
    layout_.LayOut(*font_, "开始游戏", 48, 0, LineAlign::kCenter);
    const glm::ivec2 measured = layout_.Measure(*font_, "开始游戏", 48);
    ASSERT_EQ(layout_.size(), measured);
    // 4 * 48 is 192, so widths from 184 to 200 pass.
    EXPECT_NEAR(measured.x, 4 * 48, 8) << "four full-width characters at a 48 px em";
    ASSERT_EQ(layout_.glyphs().size(), 4u);
    // Starts below zero so that a first pen at 0 still counts as moving right.
    int previousPen = -1;
    for (const PlacedGlyph& placed : layout_.glyphs()) {
        EXPECT_GT(placed.pen.x, previousPen);
        previousPen = placed.pen.x;
        font_->Glyph(placed.codepoint, 48, glyph_);
        ASSERT_GT(glyph_.size.x * glyph_.size.y, 0)
            << "U+" << std::hex << static_cast<std::uint32_t>(placed.codepoint);
        // The bitmap's corner is the pen plus the glyph's offset. Ink may stick out of the run by
        // one pixel at the sides, but not at the top or bottom.
        const glm::ivec2 min = placed.pen + glyph_.offset;
        const glm::ivec2 max = min + glyph_.size;
        EXPECT_GE(min.x, -1);
        EXPECT_GE(min.y, 0);
        EXPECT_LE(max.x, measured.x + 1);
        EXPECT_LE(max.y, measured.y);
        // More than a tenth of the bitmap must be over half covered, which a nearly empty box
        // would not reach.
        const auto inked = std::count_if(glyph_.coverage.begin(), glyph_.coverage.end(),
                                         [](std::uint8_t alpha) { return alpha > 128; });
        EXPECT_GT(inked, glyph_.size.x * glyph_.size.y / 10);
    }
}

TEST_P(TextLayoutTest, ASpaceIsBlankButMovesThePen) {
    font_->Glyph(U' ', 30, glyph_);
    // The product is zero when either side is, so both forms of an empty bitmap pass.
    EXPECT_EQ(glyph_.size.x * glyph_.size.y, 0);
    // A width limit of 0 means the text is not wrapped.
    layout_.LayOut(*font_, "a a", 30, 0, LineAlign::kLeft);
    ASSERT_EQ(layout_.glyphs().size(), 3u);
    EXPECT_GT(layout_.glyphs()[2].pen.x, layout_.glyphs()[1].pen.x);
}

TEST_P(TextLayoutTest, WrapsAtSpacesOrBetweenChineseCharacters) {
    const FontMetrics metrics = font_->Metrics(30);
    layout_.LayOut(*font_, "gold gold gold", 30, 90, LineAlign::kLeft);
    EXPECT_LE(layout_.size().x, 90);
    // A run of n lines is height + (n - 1) * lineSkip tall, so this expects exactly three lines.
    EXPECT_EQ(layout_.size().y, metrics.height + 2 * metrics.lineSkip) << "a word a line";
    // A count of 5 would mean that the space was kept on the second line.
    EXPECT_EQ(PensOnLine(metrics.lineSkip).size(), 4u) << "the space the line broke at is gone";
    // Eight characters of about 30 px, at most three of which fit into 100 px, need at least three
    // lines.
    layout_.LayOut(*font_, "开始游戏开始游戏", 30, 100, LineAlign::kLeft);
    EXPECT_LE(layout_.size().x, 100);
    EXPECT_GT(layout_.size().y, 2 * metrics.height) << "three characters a line at most";
    layout_.LayOut(*font_, "a\nb", 30, 0, LineAlign::kLeft);
    EXPECT_EQ(layout_.size().y, metrics.height + metrics.lineSkip);
}

TEST_P(TextLayoutTest, LinesAreAlignedWithinTheRun) {
    const int secondLine = font_->Metrics(30).lineSkip;
    // Without a width limit the run is as wide as its widest line, so the w's set the width that
    // "i" is aligned within.
    layout_.LayOut(*font_, "i\nwwwwww", 30, 0, LineAlign::kRight);
    ASSERT_EQ(PensOnLine(0).size(), 1u);
    EXPECT_GT(PensOnLine(0)[0], layout_.size().x / 2) << "the short line sits at the right";
    EXPECT_EQ(PensOnLine(secondLine).front(), 0) << "the widest line fills the run";
    layout_.LayOut(*font_, "i\nwwwwww", 30, 0, LineAlign::kLeft);
    EXPECT_EQ(PensOnLine(0)[0], 0) << "the short line sits at the left";
    layout_.LayOut(*font_, "i\nwwwwww", 30, 0, LineAlign::kCenter);
    // A centred line starts half its own width left of the middle. One pixel is allowed for
    // rounding.
    EXPECT_NEAR(PensOnLine(0)[0], layout_.size().x / 2 - font_->Advance(U'i', 0, 30) / 2, 1);
}

INSTANTIATE_TEST_SUITE_P(Rasterizers, TextLayoutTest, ::testing::Values("Stb", "Desktop"),
                         [](const auto& info) { return std::string(info.param); });

TEST(StbTextFontTest, MeasuresLikeTheDesktopRasterizer) {
    std::unique_ptr<TextRasterizer> stb;
    for (const auto& file : DefaultFontFiles()) {
        if ((stb = StbTextRasterizer::Open(file, nullptr))) {
            break;
        }
    }
    std::unique_ptr<TextRasterizer> desktop = OpenTextRasterizer(DefaultFontFiles());
    if (stb == nullptr || desktop == nullptr) {
        GTEST_SKIP() << "the CJK system font is not installed";
    }
    TextLayout layout;
    for (const char* text : {"开始游戏", "Lv.12", "金币 12345"}) {
        for (const int size : {20, 38, 48}) {
            const glm::ivec2 ours = layout.Measure(*stb, text, size);
            const glm::ivec2 theirs = layout.Measure(*desktop, text, size);
            // The allowance is 2 px plus a fiftieth of the width in whole pixels: a width of 192
            // allows 2 + 3 = 5.
            EXPECT_NEAR(ours.x, theirs.x, 2 + theirs.x / 50) << text << " at " << size;
            EXPECT_NEAR(ours.y, theirs.y, 2) << text << " at " << size;
        }
    }
}

TEST(StbTextFontTest, FileThatIsNoFontIsRefused) {
    std::string error;
    EXPECT_EQ(StbTextRasterizer::Open("/nonexistent/font.ttc", &error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(StbTextRasterizer::Open("/etc/hostname", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace render_text_layout_test
}  // namespace app
