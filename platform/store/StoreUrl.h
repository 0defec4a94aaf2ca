#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// An https address split into its parts.
struct HttpsUrl {
    std::string host;  // lower case
    int port = 443;
    std::string path;  // starts with "/"
};

// "https://HOST[:PORT][/PATH]" with no user part, no blanks and a port in 1..65535; a bracketed
// IPv6 host keeps its brackets. Anything else (another scheme included) gives none.
std::optional<HttpsUrl> ParseHttpsUrl(std::string_view text);

// Whether both name the same host and port.
bool SameServer(const HttpsUrl& a, const HttpsUrl& b);

}  // namespace platform
