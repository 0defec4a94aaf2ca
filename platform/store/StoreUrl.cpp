/*
 * Splits an https address into host, port and path, and compares two split addresses by server.
 * Parsing peels the text from the left: scheme, authority, path, then host and port inside the
 * authority. The comparison relies on the parser having lower-cased the host and filled in the
 * port.
 */
#include "platform/store/StoreUrl.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace platform {

std::optional<HttpsUrl> ParseHttpsUrl(std::string_view text) {
    constexpr std::string_view kScheme = "https://";
    if (text.size() <= kScheme.size() || text.size() > 2048) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != kScheme[i]) {
            return std::nullopt;
        }
    }
    for (const char c : text) {
        if (static_cast<unsigned char>(c) <= ' ' || c == '\\' || c == 0x7f) {
            return std::nullopt;
        }
    }
    text.remove_prefix(kScheme.size());
    const std::size_t pathStart = std::min(text.find_first_of("/?#"), text.size());
    std::string_view authority = text.substr(0, pathStart);
    HttpsUrl url;
    url.path = pathStart < text.size() ? std::string(text.substr(pathStart)) : "/";
    if (url.path[0] != '/' || authority.empty() || authority.find('@') != std::string_view::npos) {
        return std::nullopt;
    }
    std::size_t hostEnd = authority.size();
    if (authority.front() == '[') {
        hostEnd = authority.find(']');
        if (hostEnd == std::string_view::npos) {
            return std::nullopt;
        }
        // Steps past the "]", so the colons inside an IPv6 host are not taken for the port's.
        ++hostEnd;
    } else {
        hostEnd = std::min(authority.find(':'), authority.size());
    }
    url.host = std::string(authority.substr(0, hostEnd));
    std::transform(url.host.begin(), url.host.end(), url.host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (url.host.empty() || url.host == "[]") {
        return std::nullopt;
    }
    const std::string_view rest = authority.substr(hostEnd);
    if (!rest.empty()) {
        if (rest.front() != ':' || rest.size() == 1 || rest.size() > 6) {
            return std::nullopt;
        }
        const std::string_view digits = rest.substr(1);
        const auto [end, ec] =
            std::from_chars(digits.data(), digits.data() + digits.size(), url.port);
        // At most five digits get here, but 99999 still needs the upper bound, and "80x" stops
        // before the end.
        if (ec != std::errc() || end != digits.data() + digits.size() || url.port < 1 ||
            url.port > 65535) {
            return std::nullopt;
        }
    }
    return url;
}

bool SameServer(const HttpsUrl& a, const HttpsUrl& b) {
    return a.host == b.host && a.port == b.port;
}

}  // namespace platform
