#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>

#include "game/flow/Clock.h"
#include "game/flow/NameResolver.h"
#include "game/flow/NtpServer.h"

namespace game::NTP {

// A clock independent of the device: the time server's time at the last query, advanced by the
// device's elapsed time since. Until a query has run, initTime and initLocalTime are
// kMinDateTime and GetCurrentTime is the device clock. Every member but CompareGameTime (which
// reads the stored settings) is safe from any thread.
class NetworkTime {
public:
    // `resolver` finds the server's address (the system's resolver unless a test gives another).
    explicit NetworkTime(TimeServer server = {}, Resolver resolver = ResolveWithSystem);
    // Abandons a background query that is waiting for the server's address or its reply, so
    // that quitting never waits for the network, and joins its thread.
    ~NetworkTime();
    NetworkTime(const NetworkTime&) = delete;
    NetworkTime& operator=(const NetworkTime&) = delete;

    // The process's instance, made on first use with the server given to Configure.
    static NetworkTime& GetInstance();
    // The server of the process's instance; ignored (and logged) once the instance exists.
    static void Configure(TimeServer server);

    DateTime InitTime() { return GetNetworkTime(); }
    // Queries the server on the calling thread (name resolution plus up to the receive time-out)
    // and returns its time. Without a server, or on any failure, falls back to the device clock:
    // InsteadLocalTime, initTime and initLocalTime all become now.
    DateTime GetNetworkTime();
    // Runs GetNetworkTime on a worker thread, unless one is still running.
    void StartQueryInBackground();
    // The last background query has stored its times.
    bool QueryFinished() const { return queryFinished_.load(std::memory_order_acquire); }

    DateTime GetCurrentTime() const;
    // The local date of GetCurrentTime, `day` days on.
    std::chrono::year_month_day GetDay(int day) const;
    // The sign of (today's date by GetDay(0) - the date in "SavedAfterDayTime"); none, logged,
    // when the stored text is not a date.
    std::optional<int> CompareGameTime() const;

    // The server's time when the last query got it.
    DateTime initTime() const;
    // The device's time at that moment.
    DateTime initLocalTime() const;
    // The device's time at the last failed query.
    static DateTime InsteadLocalTime();

    const TimeServer& server() const { return server_; }

private:
    DateTime UseDeviceClock();
    void Store(DateTime networkTime, DateTime localTime);

    const TimeServer server_;
    const Resolver resolver_;
    // Readable once the clock is being destroyed: wakes a query waiting for its reply.
    int cancelFd_ = -1;
    mutable std::mutex timesMutex_;
    DateTime initTime_ = kMinDateTime;
    DateTime initLocalTime_ = kMinDateTime;

    std::mutex workerMutex_;
    std::atomic<bool> queryFinished_{false};
    std::thread worker_;
};

}  // namespace game::NTP
