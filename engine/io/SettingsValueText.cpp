/*
 * Converts settings values between text and numbers, independently of the C++ locale. Parsing
 * takes the whole text or nothing: a leftover character or a number out of range gives an empty
 * optional. Formatting goes through the fewest digits that read back, held as a digit string and a
 * power of ten, and then lays them out in plain or exponent form by magnitude.
 */
#include "engine/io/SettingsValueText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

template <class Int>
std::optional<Int> ParseInteger(std::string_view text) {
    // from_chars accepts a minus but no plus, so one plus is dropped first. Looking at the next
    // character keeps "+-5" from being read as -5, and a lone "+" stays in place to fail below.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    Int value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Overflow shows in ec and trailing characters in ptr: as an int32_t, "2147483648" fails by
    // the first and "12 " by the second.
    if (ec != std::errc() || ptr != end || text.empty()) {
        return std::nullopt;
    }
    return value;
}

std::string_view TrimBlanks(std::string_view text) {
    // Everything up to the space counts as blank, control characters included, as in Java's trim.
    // The cast keeps bytes above 0x7F from being taken for blanks.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// Scientific notation, "d.ddde±x": the shortest that reads back, or with `precision` digits
// after the point.
std::string ScientificText(float magnitude, std::optional<int> precision) {
    // Ample room: the shortest form of a float has at most nine digits, a point and an exponent
    // such as "e-38".
    char buffer[32];
    const auto result = precision ? std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                                  std::chars_format::scientific, *precision)
                                  : std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                                  std::chars_format::scientific);
    return std::string(buffer, result.ptr);
}

struct Digits {
    std::string digits;  // significant digits without trailing zeros, the first before the point
    // Power of ten of the first digit: 1234.5 is "12345" with exponent 3.
    int exponent;
};

// The fewest digits that read back as `magnitude`. Java never prints a single digit: where one
// would do, it takes the closest two-digit value (1.4E-45, not 1.0E-45) if that reads back too.
Digits ShortestDigits(float magnitude) {
    std::string text = ScientificText(magnitude, std::nullopt);
    // An 'e' in second place means a single digit. For 0.5 the longer "5.0e-01" reads back too,
    // and its zero is dropped again below.
    if (text[1] == 'e') {
        std::string twoDigits = ScientificText(magnitude, 1);
        float back = 0.f;
        std::from_chars(twoDigits.data(), twoDigits.data() + twoDigits.size(), back);
        if (back == magnitude) {
            text = std::move(twoDigits);
        }
    }
    const size_t e = text.find('e');
    std::string digits = text.substr(0, e);
    if (digits.size() > 1) {
        digits.erase(1, 1);  // the decimal point
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    // text is still whole here, since digits is a copy, so e still points at the exponent; atoi
    // copes with its sign and leading zero, as in "+07".
    return {std::move(digits), std::atoi(text.c_str() + e + 1)};
}

}  // namespace

std::optional<int32_t> ParseIntText(std::string_view text) {
    return ParseInteger<int32_t>(text);
}

std::optional<int64_t> ParseLongText(std::string_view text) {
    return ParseInteger<int64_t>(text);
}

std::optional<float> ParseFloatText(std::string_view text) {
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text == "NaN") {
        return std::nanf("");
    }
    if (text == "Infinity") {
        return negative ? -HUGE_VALF : HUGE_VALF;
    }
    // The suffix comes off only after the words are compared, so "NaNf" shrinks to "NaN" too late
    // to match and is refused by the character test.
    if (!text.empty() && std::string_view("fFdD").find(text.back()) != std::string_view::npos) {
        text.remove_suffix(1);
    }
    // Only digits, a point and an exponent: from_chars would also take "inf", "nan" and hex.
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos ||
        text.front() == '+' || text.front() == '-') {
        // A sign still in front means that two were given, as in "+-1", which from_chars would
        // otherwise read as -1.
        return std::nullopt;
    }
    float value = 0.f;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::string FormatFloatText(float value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    // signbit also sees the sign of negative zero, which a comparison with 0 would miss, so -0 is
    // written as "-0.0".
    const std::string sign = std::signbit(value) ? "-" : "";
    const float magnitude = std::fabs(value);
    if (magnitude == 0.f) {
        return sign + "0.0";
    }

    const auto [digits, exponent] = ShortestDigits(magnitude);
    // Java's limits for plain notation: from 0.001 up to, but not including, ten million.
    if (magnitude >= 1e-3f && magnitude < 1e7f) {
        if (exponent < 0) {
            // For 0.00125 the digits are "125" and the exponent is -3, so two zeros follow the
            // point.
            return sign + "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
        }
        // 1500 has digits "15" and exponent 3, so four integer digits: two zeros are added to give
        // "1500.0". 1234.5 has five digits and is split after the fourth.
        const size_t integerDigits = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= integerDigits) {
            return sign + digits + std::string(integerDigits - digits.size(), '0') + ".0";
        }
        return sign + digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
    }
    // A lone digit still needs a fraction: "1" with exponent 10 becomes "1.0E10".
    const std::string fraction = digits.size() > 1 ? digits.substr(1) : "0";
    return sign + digits.substr(0, 1) + "." + fraction + "E" + std::to_string(exponent);
}

}  // namespace engine
