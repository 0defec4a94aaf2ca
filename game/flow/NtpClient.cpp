/*
 * Carries out one time request in a straight line: resolve the name, connect a UDP socket, send a
 * stamped packet, wait, then read and check the reply. A step that fails logs its reason through
 * Fail and ends the query with no time. The stamp sent is kept until the end, because the reply is
 * matched against it. The same cancel descriptor is handed to both waits, the one for the name and
 * the one for the reply.
 */
#include "game/flow/NtpClient.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <system_error>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "game/flow/CancellableWait.h"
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
    // Not copyable, since two holders of one descriptor would close it twice.
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    int fd() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_;
};

// Reads errno, so it must be called before another system or library call can overwrite it;
// callers evaluate it as an argument, ahead of Fail's logging.
std::string LastError() {
    return std::error_code(errno, std::system_category()).message();
}

// Returns nullopt so that a caller can log and leave in a single return statement.
std::nullopt_t Fail(const TimeServer& server, std::string_view step, std::string_view reason) {
    spdlog::warn("network time from {}:{}: {} failed: {}", server.host, server.port, step, reason);
    return std::nullopt;
}

std::uint32_t Noise() {
    std::random_device device;
    return device();
}

}  // namespace

std::optional<DateTime> QueryServer(const TimeServer& server, int cancelFd,
                                    const Resolver& resolver) {
    const Resolution resolved = ResolveAbandonably(resolver, server.host, server.port, cancelFd);
    if (!resolved.address) {
        return Fail(server, "name resolution", resolved.error);
    }

    // Owned from here on, so the returns below close the descriptor without further code.
    const Socket socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP));
    if (!socket.valid()) {
        return Fail(server, "socket", LastError());
    }
    // Connected, the socket takes datagrams from the server's address only.
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&*resolved.address),
                  sizeof *resolved.address) != 0) {
        return Fail(server, "connect", LastError());
    }
    const std::uint64_t transmit = RequestTimestamp(Clock::WallNow(), Noise());
    const Packet request = MakeRequest(transmit);
    if (::send(socket.fd(), request.data(), request.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(request.size())) {
        return Fail(server, "send", LastError());
    }
    switch (WaitReadable(socket.fd(), cancelFd, server.receiveTimeout)) {
        case WaitResult::kReady:
            break;
        case WaitResult::kTimedOut:
            return Fail(server, "receive",
                        fmt::format("no reply within {} ms", server.receiveTimeout.count()));
        case WaitResult::kCancelled:
            return Fail(server, "receive", "abandoned, the game is closing");
        case WaitResult::kFailed:
            return Fail(server, "waiting for the reply", LastError());
    }
    Packet reply{};
    // Readable does not guarantee a datagram: Linux may drop one with a bad checksum after waking
    // the waiter. MSG_DONTWAIT turns that into an error where a plain recv could block past the
    // time-out.
    const ssize_t received = ::recv(socket.fd(), reply.data(), reply.size(), MSG_DONTWAIT);
    if (received < 0) {
        return Fail(server, "receive", LastError());
    }
    // The span covers only the bytes received, so a short reply is refused for its length and the
    // zeros left in the buffer are not read as fields.
    const ReplyTime answer =
        ReadReply(std::span(reply.data(), static_cast<std::size_t>(received)), transmit);
    if (!answer.time) {
        return Fail(server, "reading the reply", answer.refusal);
    }
    return answer.time;
}

}  // namespace game::NTP
