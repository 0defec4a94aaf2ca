#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "game/flow/NtpServer.h"

namespace game::test {

// An SNTP reply: byte 0, the stratum, the origin and the transmit time stamp set, the rest zero.
inline std::vector<std::uint8_t> NtpReply(std::uint8_t byte0, std::uint32_t seconds,
                                          std::uint32_t fraction, std::size_t size = 48,
                                          std::uint8_t stratum = 2, std::uint64_t origin = 0) {
    std::vector<std::uint8_t> reply(48, 0);
    reply[0] = byte0;
    reply[1] = stratum;
    for (int i = 0; i < 4; ++i) {
        reply[40 + i] = static_cast<std::uint8_t>(seconds >> (24 - 8 * i));
        reply[44 + i] = static_cast<std::uint8_t>(fraction >> (24 - 8 * i));
    }
    for (int i = 0; i < 8; ++i) {
        reply[24 + i] = static_cast<std::uint8_t>(origin >> (56 - 8 * i));
    }
    reply.resize(size);
    return reply;
}

// A UDP socket bound to 127.0.0.1 on a port of the system's choosing.
inline int BoundLoopbackSocket(std::uint16_t* port) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("cannot bind a loopback UDP socket");
    }
    *port = ntohs(address.sin_port);
    return fd;
}

// A time server on the loopback address for one exchange: it takes one request and answers
// with `reply`, from its own port or from another one, or stays silent. Like a real server it
// copies the request's transmit time into the reply's origin time, unless told not to.
class NtpResponder {
public:
    enum class From { kServerPort, kOtherPort };
    enum class Origin { kEchoed, kAsGiven };

    explicit NtpResponder(std::optional<std::vector<std::uint8_t>> reply,
                          From from = From::kServerPort, Origin origin = Origin::kEchoed)
        : fd_(BoundLoopbackSocket(&port_)), reply_(std::move(reply)), from_(from), origin_(origin) {
        worker_ = std::thread([this] { Serve(); });
    }
    ~NtpResponder() {
        if (worker_.joinable()) {
            worker_.join();
        }
        ::close(fd_);
    }
    NtpResponder(const NtpResponder&) = delete;
    NtpResponder& operator=(const NtpResponder&) = delete;

    NTP::TimeServer server(std::chrono::milliseconds timeout) const {
        return {"127.0.0.1", port_, timeout};
    }

    // The request received, once the exchange is over; empty when none came.
    std::vector<std::uint8_t> request() {
        if (worker_.joinable()) {
            worker_.join();
        }
        return request_;
    }

private:
    void Serve() {
        pollfd waiting{fd_, POLLIN, 0};
        constexpr int kWaitMs = 5000;
        if (::poll(&waiting, 1, kWaitMs) != 1) {
            return;
        }
        std::vector<std::uint8_t> buffer(512);
        sockaddr_in client{};
        socklen_t length = sizeof client;
        const ssize_t received = ::recvfrom(fd_, buffer.data(), buffer.size(), 0,
                                            reinterpret_cast<sockaddr*>(&client), &length);
        if (received < 0) {
            return;
        }
        buffer.resize(static_cast<std::size_t>(received));
        request_ = buffer;
        if (!reply_) {
            return;
        }
        if (origin_ == Origin::kEchoed && request_.size() >= 48 && reply_->size() >= 32) {
            std::copy(request_.begin() + 40, request_.begin() + 48, reply_->begin() + 24);
        }
        std::uint16_t otherPort = 0;
        const int other = from_ == From::kOtherPort ? BoundLoopbackSocket(&otherPort) : -1;
        ::sendto(other >= 0 ? other : fd_, reply_->data(), reply_->size(), 0,
                 reinterpret_cast<sockaddr*>(&client), length);
        if (other >= 0) {
            ::close(other);
        }
    }

    std::uint16_t port_ = 0;
    int fd_;
    std::optional<std::vector<std::uint8_t>> reply_;
    From from_;
    Origin origin_;
    std::vector<std::uint8_t> request_;
    std::thread worker_;
};

}  // namespace game::test
