/*
 * Keeps two instants taken at the same moment, the server's and the device's, and tells the time
 * as the first plus the device time elapsed since the second. A query, on the caller's thread or
 * on the one worker, replaces the pair; a failed one puts the device's time in both halves.
 * timesMutex_ guards the pair, workerMutex_ the worker's start and join, and the file's locker the
 * server that Configure must set before GetInstance is first called.
 */
#include "game/flow/NetworkTime.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <string>
#include <system_error>
#include <utility>

#include <spdlog/spdlog.h>

#include "engine/io/PlayerPrefs.h"
#include "game/data/StoredKeys.h"
#include "game/flow/DateTimeLocal.h"
#include "game/flow/DateTimeText.h"
#include "game/flow/NtpClient.h"

namespace game::NTP {

namespace {

std::mutex locker;
TimeServer configuredServer;
bool instanceMade = false;

// Shared by all instances, so no instance's timesMutex_ could guard it; it is kept as a tick count
// in an atomic instead.
std::atomic<DateTime::rep> insteadLocalTime{kMinDateTime.time_since_epoch().count()};

TimeServer TakeConfiguredServer() {
    const std::lock_guard<std::mutex> guard(locker);
    // Set under the same lock as the copy, so a Configure call either comes before the copy or
    // finds the flag and is refused.
    instanceMade = true;
    return configuredServer;
}

}  // namespace

NetworkTime::NetworkTime(TimeServer server, Resolver resolver)
    : server_(std::move(server)), resolver_(std::move(resolver)) {
    // Without a server no query ever waits.
    if (server_.host.empty()) {
        return;
    }
    cancelFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (cancelFd_ < 0) {
        spdlog::warn("network time: no way to abandon a query at exit; quitting may wait for it");
    }
}

NetworkTime::~NetworkTime() {
    const std::lock_guard<std::mutex> guard(workerMutex_);
    if (cancelFd_ >= 0) {
        // An eventfd stays readable until it is read, so a query that reaches its wait only after
        // this write is woken as well.
        const std::uint64_t one = 1;
        if (::write(cancelFd_, &one, sizeof one) != sizeof one) {
            spdlog::warn("network time: could not abandon the running query");
        }
    }
    // The worker uses cancelFd_ and the other members, so it must end before the descriptor is
    // closed and the members go.
    if (worker_.joinable()) {
        worker_.join();
    }
    if (cancelFd_ >= 0) {
        ::close(cancelFd_);
    }
}

NetworkTime& NetworkTime::GetInstance() {
    static NetworkTime instance(TakeConfiguredServer());
    return instance;
}

void NetworkTime::Configure(TimeServer server) {
    const std::lock_guard<std::mutex> guard(locker);
    if (instanceMade) {
        spdlog::warn("network time: the time server {} comes after the clock was made; ignored",
                     server.host);
        return;
    }
    configuredServer = std::move(server);
}

DateTime NetworkTime::GetNetworkTime() {
    if (server_.host.empty()) {
        spdlog::info("network time: no time server set; using the device clock");
        return UseDeviceClock();
    }
    const std::optional<DateTime> network = QueryServer(server_, cancelFd_, resolver_);
    if (!network) {
        return UseDeviceClock();
    }
    // The device clock is read after the reply is in, so the time spent on the query does not
    // count as elapsed time.
    Store(*network, Clock::WallNow());
    spdlog::info("network time: {}", FormatDateTime(*network));
    return *network;
}

DateTime NetworkTime::UseDeviceClock() {
    const DateTime now = Clock::WallNow();
    insteadLocalTime.store(now.time_since_epoch().count());
    Store(now, now);
    return now;
}

void NetworkTime::Store(DateTime networkTime, DateTime localTime) {
    const std::lock_guard<std::mutex> guard(timesMutex_);
    initTime_ = networkTime;
    initLocalTime_ = localTime;
}

void NetworkTime::StartQueryInBackground() {
    const std::lock_guard<std::mutex> guard(workerMutex_);
    // A thread that has finished stays joinable until joined, and assigning over a joinable
    // std::thread ends the program; hence the join below.
    if (worker_.joinable()) {
        if (!QueryFinished()) {
            spdlog::debug("network time: a query is already running");
            return;
        }
        worker_.join();
    }
    // Cleared before the thread starts; cleared later, it could overwrite the worker's true and
    // leave the query looking unfinished.
    queryFinished_.store(false, std::memory_order_release);
    try {
        worker_ = std::thread([this] {
            GetNetworkTime();
            // Set after the times are stored; the release pairs with the acquire in QueryFinished,
            // so whoever reads true also sees those times.
            queryFinished_.store(true, std::memory_order_release);
        });
    } catch (const std::system_error& e) {
        spdlog::error("network time: cannot start the query thread ({}); using the device clock",
                      e.what());
        UseDeviceClock();
        queryFinished_.store(true, std::memory_order_release);
    }
}

DateTime NetworkTime::GetCurrentTime() const {
    const DateTime now = Clock::WallNow();
    const std::lock_guard<std::mutex> guard(timesMutex_);
    // With 12:00:10 from the server at 12:00:00 on the device, a device time of 12:05:00 gives
    // 12:05:10. Before the first query both halves are equal and cancel out.
    return initTime_ + (now - initLocalTime_);
}

std::chrono::year_month_day NetworkTime::GetDay(int day) const {
    // Adding on sys_days carries over month ends: 31 January plus 1 is 1 February.
    return std::chrono::sys_days{LocalDate(GetCurrentTime())} + std::chrono::days{day};
}

std::optional<int> NetworkTime::CompareGameTime() const {
    const std::string saved = engine::PlayerPrefs::GetString(
        "SavedAfterDayTime", FindStoredKey("SavedAfterDayTime")->textDefault);
    const std::optional<std::chrono::year_month_day> savedDay = ParseLeadingDate(saved);
    if (!savedDay) {
        spdlog::warn("network time: SavedAfterDayTime \"{}\" is not a date", saved);
        return std::nullopt;
    }
    const auto difference =
        (std::chrono::sys_days{GetDay(0)} - std::chrono::sys_days{*savedDay}).count();
    // Reduces the day count to its sign: 3 gives 1 - 0 = 1, -2 gives 0 - 1 = -1, and the same day
    // gives 0.
    return (difference > 0) - (difference < 0);
}

DateTime NetworkTime::initTime() const {
    const std::lock_guard<std::mutex> guard(timesMutex_);
    return initTime_;
}

DateTime NetworkTime::initLocalTime() const {
    const std::lock_guard<std::mutex> guard(timesMutex_);
    return initLocalTime_;
}

DateTime NetworkTime::InsteadLocalTime() {
    return DateTime{DateTime::duration{insteadLocalTime.load()}};
}

}  // namespace game::NTP
