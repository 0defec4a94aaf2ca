#include "game/flow/NtpClient.h"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <system_error>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "game/flow/NtpPacket.h"

namespace game::NTP {
namespace {

// Closes the descriptor it holds.
class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    int fd() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_;
};

std::string LastError() {
    return std::error_code(errno, std::system_category()).message();
}

std::nullopt_t Fail(const TimeServer& server, std::string_view step, std::string_view reason) {
    spdlog::warn("network time from {}:{}: {} failed: {}", server.host, server.port, step, reason);
    return std::nullopt;
}

// A zero time-out would make the socket wait for ever, so the shortest wait is 1 ms.
timeval ReceiveTimeout(std::chrono::milliseconds timeout) {
    const std::int64_t ms = std::max<std::int64_t>(timeout.count(), 1);
    return timeval{static_cast<time_t>(ms / 1000), static_cast<suseconds_t>(ms % 1000 * 1000)};
}

}  // namespace

std::optional<DateTime> QueryServer(const TimeServer& server) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_protocol = IPPROTO_UDP;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(server.port);
    if (const int error = ::getaddrinfo(server.host.c_str(), port.c_str(), &hints, &found);
        error != 0) {
        return Fail(server, "name resolution", ::gai_strerror(error));
    }
    const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);

    const Socket socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP));
    if (!socket.valid()) {
        return Fail(server, "socket", LastError());
    }
    const timeval timeout = ReceiveTimeout(server.receiveTimeout);
    if (::setsockopt(socket.fd(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) != 0) {
        return Fail(server, "setting the time-out", LastError());
    }
    // Connected, the socket takes datagrams from the server's address only.
    if (::connect(socket.fd(), addresses->ai_addr, addresses->ai_addrlen) != 0) {
        return Fail(server, "connect", LastError());
    }
    const Packet request = MakeRequest();
    if (::send(socket.fd(), request.data(), request.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(request.size())) {
        return Fail(server, "send", LastError());
    }
    Packet reply{};
    const ssize_t received = ::recv(socket.fd(), reply.data(), reply.size(), 0);
    if (received < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return Fail(server, "receive",
                        fmt::format("no reply within {} ms", server.receiveTimeout.count()));
        }
        return Fail(server, "receive", LastError());
    }
    const ReplyTime answer = ReadReply(std::span(reply.data(), static_cast<std::size_t>(received)));
    if (!answer.time) {
        return Fail(server, "reading the reply", answer.refusal);
    }
    return answer.time;
}

}  // namespace game::NTP
