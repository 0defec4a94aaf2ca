/*
 * Parses the text that names a time server, splitting off an optional port and checking both parts
 * before a TimeServer is returned. The host is checked by its characters and length only; whether
 * it exists shows when it is resolved.
 */
#include "game/flow/NtpServer.h"

#include <algorithm>
#include <charconv>

#include <spdlog/spdlog.h>

namespace game::NTP {
namespace {

constexpr std::size_t kMaxHostLength = 253;

bool IsHostName(std::string_view host) {
    const auto allowed = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '-';
    };
    return !host.empty() && host.size() <= kMaxHostLength &&
           std::all_of(host.begin(), host.end(), allowed);
}

std::optional<std::uint16_t> ParsePort(std::string_view text) {
    unsigned value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that is no digit, so "123x" fails on stop != end;
    // "70000" parses but fails the range check, and a number too big for unsigned sets error.
    if (text.empty() || error != std::errc{} || stop != end || value < 1 || value > 65535) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

}  // namespace

std::optional<TimeServer> ParseTimeServer(std::string_view text) {
    TimeServer server;
    std::string_view host = text;
    // Splits at the last colon, so "a:b:123" leaves the host "a:b", which IsHostName refuses.
    // Without a colon the default port stays.
    if (const std::size_t colon = text.rfind(':'); colon != std::string_view::npos) {
        const std::optional<std::uint16_t> port = ParsePort(text.substr(colon + 1));
        if (!port) {
            spdlog::error("time server \"{}\": the port must be a number from 1 to 65535", text);
            return std::nullopt;
        }
        server.port = *port;
        host = text.substr(0, colon);
    }
    if (!IsHostName(host)) {
        spdlog::error(
            "time server \"{}\": expected a host name or IPv4 address (letters, digits, "
            "'.' and '-')",
            text);
        return std::nullopt;
    }
    server.host = host;
    return server;
}

}  // namespace game::NTP
