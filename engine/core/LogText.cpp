/*
 * Copies text piece by piece into a log-friendly form: printable ASCII and whole UTF-8 sequences
 * pass unchanged, and a byte that fits neither is escaped on its own.
 */
#include "engine/core/LogText.h"

#include <algorithm>

#include <fmt/format.h>

namespace engine {
namespace {

// The length of the well-formed UTF-8 sequence starting text[0], or 0.
std::size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    // Only the second byte has a range that depends on the lead byte. The tighter limits reject
    // overlong forms (E0, F0), surrogates (ED) and code points above U+10FFFF (F4).
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size test comes first, so a sequence cut off at the end of the text is rejected before
    // byte(1) is read.
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

}  // namespace

std::string LogSafe(std::string_view text, std::size_t maxBytes) {
    std::string out;
    out.reserve(std::min(text.size(), maxBytes) + 3);
    std::size_t i = 0;
    // The limit is tested before each piece, not within it: at 199 of 200 bytes a four-byte escape
    // still goes in whole, giving 203 before the dots.
    while (i < text.size() && out.size() < maxBytes) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
            ++i;
        } else if (const std::size_t length = c >= 0x80 ? Utf8SequenceLength(text.substr(i)) : 0;
                   length > 0) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += fmt::format("\\x{:02X}", c);
            ++i;
        }
    }
    if (i < text.size()) {
        out += "...";
    }
    return out;
}

}  // namespace engine
