/*
 * Turns a page's query string into program arguments by cutting it at each '&', splitting each
 * piece at its first '=', decoding both halves and checking the key against two fixed lists. Flags
 * become a bare "--key" or nothing, and valued keys become "--key=value". Order and repeated keys
 * are kept as they come.
 */
#include "app/web/UrlArguments.h"

#include <algorithm>
#include <array>

#include <spdlog/spdlog.h>

namespace app {

namespace {

constexpr std::array<std::string_view, 3> kFlags = {"bot", "infinity", "dev"};
// Keys passed on with whatever value they carry, even an empty one: "level" alone gives
// "--level=". Matching is exact, case included.
constexpr std::array<std::string_view, 16> kValued = {"frames",
                                                      "level",
                                                      "seed",
                                                      "log-level",
                                                      "power-lv",
                                                      "speed-lv",
                                                      "soldier-lv",
                                                      "tutorial-step",
                                                      "ad-reward-placement",
                                                      "ad-inter-placement",
                                                      "ad-banner-placement",
                                                      "ad-scenario",
                                                      "ad-load-delay",
                                                      "ad-fill-rate",
                                                      "ad-video-seconds",
                                                      "ad-fail"};

// Gives -1 for anything but a hex digit, which Decode uses to tell an escape from a plain '%'.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// '+' is a space and %XX a byte; a '%' without two hex digits stands for itself.
std::string Decode(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            decoded += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            // "%4c" gives 4 * 16 + 12 = 76, the letter L. The two digits are then skipped, so a
            // decoded '%' is never decoded again.
            decoded += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            decoded += c;
        }
    }
    return decoded;
}

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::vector<std::string> UrlArguments(std::string_view query) {
    if (!query.empty() && query.front() == '?') {
        query.remove_prefix(1);
    }
    std::vector<std::string> arguments;
    while (!query.empty()) {
        // Without another '&', find gives npos and the piece runs to the end. The removal below is
        // capped too, since end + 1 would then pass the end of the view.
        const std::size_t end = std::min(query.find('&'), query.size());
        const std::string_view pair = query.substr(0, end);
        query.remove_prefix(std::min(end + 1, query.size()));
        // Empty pieces, as in "bot&&dev" or after a trailing '&', are passed over without a
        // warning.
        if (pair.empty()) {
            continue;
        }
        const std::size_t equals = pair.find('=');
        // Decoding comes after the split, so an escaped "%26" or "%3D" stays part of its key or
        // value. With no '=', substr takes the whole piece as the key.
        const std::string key = Decode(pair.substr(0, equals));
        const std::string value =
            equals == std::string_view::npos ? "" : Decode(pair.substr(equals + 1));
        if (Contains(kFlags, key)) {
            // A bare "bot" and "bot=" both switch the flag on, while "bot=0" adds nothing and logs
            // nothing.
            if (value.empty() || value == "1" || value == "true") {
                arguments.push_back("--" + key);
            } else if (value != "0" && value != "false") {
                spdlog::warn("page address: {}={} is not 1 or 0; left out", key, value);
            }
        } else if (Contains(kValued, key)) {
            arguments.push_back("--" + key + "=" + value);
        } else {
            spdlog::warn("page address: {} is not an option the page takes; left out", key);
        }
    }
    return arguments;
}

}  // namespace app
