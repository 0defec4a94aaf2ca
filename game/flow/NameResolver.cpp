#include "game/flow/NameResolver.h"

#include <netdb.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

#include "game/flow/CancellableWait.h"

namespace game::NTP {
namespace {

// What the waiting caller and the resolving thread share; the last of the two to let go frees
// it, so an abandoned resolution never writes into freed memory.
class Exchange {
public:
    Exchange() : doneFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~Exchange() {
        if (doneFd_ >= 0) {
            ::close(doneFd_);
        }
    }
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    int doneFd() const { return doneFd_; }

    void Answer(Resolution resolution) {
        const std::lock_guard<std::mutex> guard(mutex_);
        resolution_ = std::move(resolution);
        const std::uint64_t one = 1;
        // One write of one never fills the counter, so it cannot fail.
        [[maybe_unused]] const ssize_t written = ::write(doneFd_, &one, sizeof one);
    }

    Resolution Take() {
        const std::lock_guard<std::mutex> guard(mutex_);
        return std::move(resolution_);
    }

private:
    const int doneFd_;
    std::mutex mutex_;
    Resolution resolution_;
};

Resolution Failure(std::string error) {
    return Resolution{std::nullopt, std::move(error)};
}

}  // namespace

Resolution ResolveWithSystem(const std::string& host, std::uint16_t port) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_protocol = IPPROTO_UDP;
    addrinfo* found = nullptr;
    if (const int error = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
        error != 0) {
        return Failure(::gai_strerror(error));
    }
    const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);
    if (addresses->ai_family != AF_INET || addresses->ai_addrlen != sizeof(sockaddr_in)) {
        return Failure("no IPv4 address");
    }
    sockaddr_in address{};
    std::memcpy(&address, addresses->ai_addr, sizeof address);
    return Resolution{address, {}};
}

Resolution ResolveAbandonably(const Resolver& resolver, const std::string& host, std::uint16_t port,
                              int cancelFd) {
    const auto exchange = std::make_shared<Exchange>();
    if (exchange->doneFd() < 0) {
        // Without a way to be woken (a system without eventfd) the name is resolved here.
        return resolver(host, port);
    }
    try {
        std::thread([exchange, resolver, host, port] {
            try {
                exchange->Answer(resolver(host, port));
            } catch (const std::exception& e) {
                exchange->Answer(Failure(e.what()));
            }
        }).detach();
    } catch (const std::system_error&) {
        return resolver(host, port);  // no thread to spare: resolved here
    }
    switch (WaitReadable(exchange->doneFd(), cancelFd, std::nullopt)) {
        case WaitResult::kReady:
            return exchange->Take();
        case WaitResult::kCancelled:
            return Failure("abandoned, the game is closing");
        case WaitResult::kTimedOut:  // no time-out was given
        case WaitResult::kFailed:
            break;
    }
    return Failure("waiting for the resolver: " +
                   std::error_code(errno, std::system_category()).message());
}

}  // namespace game::NTP
