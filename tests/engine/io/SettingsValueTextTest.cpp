/*
 * Pins down how numbers are turned into settings text and back in Java's notation, so that values
 * keep their spelling and exact bits. Tables of text and expected result cover the parsers and the
 * float formatter one by one, with nullopt for text that must be refused. A random sweep then
 * joins FormatFloatText and ParseFloatText into a round trip.
 */
#include "engine/io/SettingsValueText.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include <gtest/gtest.h>

namespace engine {
namespace settings_value_text_test {

TEST(SettingsValueText, ParsesIntsLikeJava) {
    // Blanks are not trimmed for ints, unlike for floats below. The range is exact: 2147483647
    // parses, while 2147483648 is refused and not wrapped or clamped.
    const struct {
        const char* text;
        std::optional<int32_t> expected;
    } cases[] = {
        {"3", 3},
        {"-5", -5},
        {"+7", 7},
        {"0", 0},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"x", std::nullopt},
        {"1.5", std::nullopt},
        {" 3", std::nullopt},
        {"3 ", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseIntText(c.text), c.expected) << '"' << c.text << '"';
    }
    EXPECT_EQ(ParseLongText("1709644449123"), 1709644449123);
    EXPECT_EQ(ParseLongText("9223372036854775808"), std::nullopt);
}

TEST(SettingsValueText, FormatsFloatsInJavaNotation) {
    // Plain notation runs from 0.001 up to just below 1e7, and scientific notation takes over
    // outside that: 9999999 gives 9999999.0 but 1e7 gives 1.0E7. At least one digit follows the
    // point.
    const struct {
        float value;
        const char* expected;
    } cases[] = {
        {0.5f, "0.5"},
        {3.f, "3.0"},
        {-5.f, "-5.0"},
        {0.1f, "0.1"},
        {123.456f, "123.456"},
        {5321.75f, "5321.75"},
        {0.001f, "0.001"},
        {9999999.f, "9999999.0"},
        {1e7f, "1.0E7"},
        {1e10f, "1.0E10"},
        {1.25e-5f, "1.25E-5"},
        {0.f, "0.0"},
        {-0.f, "-0.0"},
        {FLT_MAX, "3.4028235E38"},
        {std::numeric_limits<float>::denorm_min(), "1.4E-45"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::nanf(""), "NaN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFloatText(c.value), c.expected);
    }
}

TEST(SettingsValueText, ParsesFloatText) {
    // Blanks around the number and a trailing f or D are accepted. Infinity must be spelt in full,
    // and a number too large for a float, such as 1e50, is refused, not turned into infinity.
    const struct {
        const char* text;
        std::optional<float> expected;
    } cases[] = {
        {"1", 1.f},
        {"0.5", 0.5f},
        {" 2.5\n", 2.5f},
        {"-5.0", -5.f},
        {"+3", 3.f},
        {"1.0E10", 1e10f},
        {"1e-3", 1e-3f},
        {".5", 0.5f},
        {"3f", 3.f},
        {"2.5D", 2.5f},
        {"-Infinity", -std::numeric_limits<float>::infinity()},
        {"Infinity", std::numeric_limits<float>::infinity()},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x1p3", std::nullopt},
        {"1e50", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1.2.3", std::nullopt},
        {"--1", std::nullopt},
        {"1e", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseFloatText(c.text), c.expected) << '"' << c.text << '"';
    }
    // NaN is unequal to itself, so it could not pass the table's comparison.
    const std::optional<float> nan = ParseFloatText("NaN");
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(*nan));
}

// Every float written must read back bit for bit; sample the whole bit space.
TEST(SettingsValueText, EveryFloatRoundTripsExactly) {
    // The fixed seed makes a failing value come up again on the next run.
    std::mt19937 random(12345);
    for (int i = 0; i < 200000; ++i) {
        const float value = std::bit_cast<float>(static_cast<uint32_t>(random()));
        // The text NaN carries none of the payload bits, so an exact comparison would fail.
        if (std::isnan(value)) {
            continue;
        }
        const std::string text = FormatFloatText(value);
        const std::optional<float> back = ParseFloatText(text);
        ASSERT_TRUE(back.has_value()) << text;
        // Comparing bits tells -0.0 from 0.0, which compare equal as floats.
        ASSERT_EQ(std::bit_cast<uint32_t>(*back), std::bit_cast<uint32_t>(value)) << text;
    }
}

}  // namespace settings_value_text_test
}  // namespace engine
