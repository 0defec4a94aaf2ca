#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Value text of the settings document, read and written the way the Android runtime does.
namespace engine {

// A decimal int with an optional sign and nothing around it.
std::optional<int32_t> ParseIntText(std::string_view text);
std::optional<int64_t> ParseLongText(std::string_view text);
// Decimal or exponent form, "NaN", "Infinity", "-Infinity"; surrounding blanks and a trailing
// f/F/d/D are allowed. Text that does not fit a float is rejected rather than rounded to
// infinity or zero.
std::optional<float> ParseFloatText(std::string_view text);
// The shortest text that reads back as exactly `value`, in the Java float notation ("0.5",
// "3.0", "1.0E10", "1.25E-5", "NaN", "-Infinity").
std::string FormatFloatText(float value);

}  // namespace engine
