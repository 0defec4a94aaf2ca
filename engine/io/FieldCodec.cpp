/*
 * Turns JSON rotations and colours into a quaternion or four floats, refusing bad input through
 * the decoder with a message that spells out the accepted forms. Both decoders check the array
 * size before touching elements, so their four slots cannot be overrun. Colour strings go through
 * the hex helpers, which only return false; DecodeColor adds the reason.
 */
#include "engine/io/FieldCodec.h"

#include <cctype>

namespace engine {
namespace {

// Gives -1 for a non-hex character, which must be tested before digits are combined. The cast to
// unsigned char matters because std::tolower is undefined for negative char values.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

bool DecodeHexColor(const std::string& text, std::array<float, 4>& rgba) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return false;
    }
    rgba[3] = 1.f;
    // With 7 or 9 characters this runs three or four times, so both digits stay in range:
    // "#FF8000" gives 1, 128/255 and 0, and alpha keeps its preset 1.
    for (std::size_t channel = 0; channel * 2 + 1 < text.size(); ++channel) {
        const int high = HexDigit(text[channel * 2 + 1]);
        const int low = HexDigit(text[channel * 2 + 2]);
        if (high < 0 || low < 0) {
            return false;
        }
        rgba[channel] = static_cast<float>(high * 16 + low) / 255.f;
    }
    return true;
}

}  // namespace

bool DecodeRotation(const nlohmann::json& in, glm::quat& out, FieldDecoder& decoder) {
    constexpr const char* kExpected =
        "expected Euler angles [x, y, z] in degrees or a quaternion [x, y, z, w]";
    if (!in.is_array() || (in.size() != 3 && in.size() != 4)) {
        return decoder.Fail(kExpected);
    }
    std::array<float, 4> numbers{};
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (!ReadFiniteNumber(in[i], numbers[i])) {
            return decoder.Fail(kExpected);
        }
    }
    if (in.size() == 3) {
        out = glm::quat(glm::radians(glm::vec3(numbers[0], numbers[1], numbers[2])));
        return true;
    }
    // The glm constructor takes w first while the JSON puts it last, so [0, 0, 0, 1] becomes the
    // identity.
    const glm::quat q(numbers[3], numbers[0], numbers[1], numbers[2]);
    if (glm::length(q) < 1e-6f) {
        return decoder.Fail("a rotation quaternion cannot be zero");
    }
    out = glm::normalize(q);
    return true;
}

bool DecodeColor(const nlohmann::json& in, std::array<float, 4>& rgba, FieldDecoder& decoder) {
    constexpr const char* kExpected =
        "expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] in 0..1";
    if (in.is_string()) {
        return DecodeHexColor(in.get<std::string>(), rgba) || decoder.Fail(kExpected);
    }
    if (!in.is_array() || (in.size() != 3 && in.size() != 4)) {
        return decoder.Fail(kExpected);
    }
    rgba[3] = 1.f;
    for (std::size_t i = 0; i < in.size(); ++i) {
        float value = 0.f;
        // Channels before a bad one are already written when this fails, so rgba is meaningful
        // only after true.
        if (!ReadFiniteNumber(in[i], value) || value < 0.f || value > 1.f) {
            return decoder.Fail(kExpected);
        }
        rgba[i] = value;
    }
    return true;
}

}  // namespace engine
