/*
 * Tests the time query from end to end: the server's answer, the fall back to the device clock,
 * the background worker and the parsing of the server setting. NtpResponder plays a time server on
 * the loopback address for one exchange, and HangingNameServer plays a name lookup that does not
 * return. A query stores a pair, the time it got and the device time at that moment, and the
 * current time is worked out from both. The device clock is a manual one, so times are compared
 * exactly, while waits for sockets and threads run on real steady time.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/io/PlayerPrefs.h"
#include "game/flow/ClockTestSupport.h"
#include "game/flow/DateTimeText.h"
#include "game/flow/NetworkTime.h"
#include "game/flow/NtpResponder.h"

namespace game::NTP {
namespace network_time_test {

using namespace std::chrono;
using test::NtpReply;
using test::NtpResponder;
using test::Utc;

// NTP counts seconds from 1 January 1900: 2208988800 up to 1970 and 1704067200 more up to 2024
// make 3913056000.
constexpr std::uint32_t kNewYear2024 = 3913056000u;
// The 500 ms match the fraction 1u << 31 in the replies, which is half of the 2^32 units in a
// second.
const DateTime kServerTime = Utc(2024, 1, 1, 0, 0, 0, 500);
constexpr milliseconds kShortTimeout{300};

// A name server that does not answer until the test lets it: Resolver() blocks every lookup
// until Release. The test waits for the lookup to end, so no thread outlives it.
class HangingNameServer {
public:
    Resolver resolver() {
        // The lambda shares ownership of the state, so a lookup that is still running when its
        // NetworkTime has gone keeps the mutex and the counters alive.
        return [state = state_](const std::string&, std::uint16_t) {
            std::unique_lock<std::mutex> lock(state->mutex);
            ++state->entered;
            state->changed.notify_all();
            // The wait gives up the mutex while it sleeps, which lets the test lock it to set
            // released, and lets further lookups enter.
            state->changed.wait(lock, [&] { return state->released; });
            ++state->left;
            state->changed.notify_all();
            return Resolution{std::nullopt, "released"};
        };
    }
    bool WaitUntilAsked() {
        std::unique_lock<std::mutex> lock(state_->mutex);
        // The wait is bounded, so a lookup that never comes gives false and not a hanging test.
        return state_->changed.wait_for(lock, seconds{5}, [&] { return state_->entered > 0; });
    }
    // Lets the lookups return after `wait`, unless Release came first.
    void ReleaseWithin(milliseconds wait) {
        std::unique_lock<std::mutex> lock(state_->mutex);
        // If Release comes first, this ends early and the flag is merely set again, so joining the
        // watchdog does not cost the full wait.
        state_->changed.wait_for(lock, wait, [&] { return state_->released; });
        state_->released = true;
        state_->changed.notify_all();
    }
    // Lets every lookup return and waits until they have.
    bool Release() {
        std::unique_lock<std::mutex> lock(state_->mutex);
        state_->released = true;
        state_->changed.notify_all();
        // Comparing the two counters covers any number of lookups; if none was made, 0 == 0 holds
        // at once.
        return state_->changed.wait_for(lock, seconds{5},
                                        [&] { return state_->left == state_->entered; });
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        int entered = 0;
        int left = 0;
        bool released = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Polls the flag for up to a few seconds.
bool WaitForQuery(const NetworkTime& time) {
    const auto deadline = steady_clock::now() + seconds{5};
    while (!time.QueryFinished() && steady_clock::now() < deadline) {
        std::this_thread::sleep_for(milliseconds{2});
    }
    // The flag is read once more after the loop, so a query that ends right at the deadline still
    // counts.
    return time.QueryFinished();
}

class NetworkTimeTest : public testing::Test {
protected:
    // Members are built in order, so the zone is set before Local is evaluated for the clock. The
    // fixed zone also keeps local dates the same on every machine.
    test::TimeZoneGuard zone{test::kUtcPlus8};
    test::ManualClock clock{test::Local(2024, 5, 10, 9, 30)};
};

TEST_F(NetworkTimeTest, GoodReplyGivesTheServersTimeAndTheClockRunsOnFromIt) {
    // 0x1C is 00 011 100 in binary: leap indicator 0, version 3, mode 4 for a server.
    NtpResponder responder(NtpReply(0x1C, kNewYear2024, 1u << 31));
    NetworkTime time(responder.server(seconds{2}));
    // InitTime runs the query and returns its result; initTime, with a small i, only reads what
    // was stored.
    EXPECT_EQ(time.InitTime(), kServerTime);
    EXPECT_EQ(time.initTime(), kServerTime);
    EXPECT_EQ(time.initLocalTime(), clock.Now());
    // Midnight UTC is 08:00 in the fixture's zone.
    EXPECT_EQ(FormatDateTime(time.initTime()), "2024-01-01 08:00:00");

    const std::vector<std::uint8_t> request = responder.request();
    ASSERT_EQ(request.size(), 48u);
    // 0x1B is 00 011 011 in binary: version 3, mode 3 for a client.
    EXPECT_EQ(request[0], 0x1B);

    clock.Advance(seconds{90});
    // Only the device time elapsed since the query is added to the server's time, so it does not
    // matter that the device clock itself stands in May.
    EXPECT_EQ(time.GetCurrentTime(), kServerTime + seconds{90});
    // Days are counted from the server's date, not from the device's 10 May; the offsets 31 and -1
    // cross a month end and a year end.
    EXPECT_EQ(time.GetDay(0), year{2024} / January / 1);
    EXPECT_EQ(time.GetDay(31), year{2024} / February / 1);
    EXPECT_EQ(time.GetDay(-1), year{2023} / December / 31);
}

struct BadReply {
    const char* name;
    // A time of its own per case, so that InsteadLocalTime shows this case wrote it.
    int minutesLater;
    // No value makes the responder take the request and stay silent.
    std::optional<std::vector<std::uint8_t>> reply;
    NtpResponder::From from = NtpResponder::From::kServerPort;
    NtpResponder::Origin origin = NtpResponder::Origin::kEchoed;
};

class NetworkTimeBadReplyTest : public NetworkTimeTest,
                                public testing::WithParamInterface<BadReply> {};

TEST_P(NetworkTimeBadReplyTest, FallsBackToTheDeviceClock) {
    clock.Advance(minutes{GetParam().minutesLater});
    NtpResponder responder(GetParam().reply, GetParam().from, GetParam().origin);
    NetworkTime time(responder.server(kShortTimeout));
    const DateTime now = clock.Now();
    EXPECT_EQ(time.GetNetworkTime(), now);
    EXPECT_EQ(time.initTime(), now);
    EXPECT_EQ(time.initLocalTime(), now);
    EXPECT_EQ(NetworkTime::InsteadLocalTime(), now);
    // The request did reach the server, so the fall back is due to the answer and not to a failure
    // to send.
    EXPECT_EQ(responder.request().size(), 48u);

    clock.Advance(minutes{1});
    // After a fall back both stored times are the device's, so the current time simply follows the
    // device clock.
    EXPECT_EQ(time.GetCurrentTime(), now + minutes{1});
}

// Each case spoils one thing. 47 bytes is one short of a packet, 0x1B has the client's mode 3, and
// 0xDC has leap indicator 3, which means not synchronised. kAsGiven leaves the origin time at 0,
// which does not match the transmit time of the request.
INSTANTIATE_TEST_SUITE_P(
    Replies, NetworkTimeBadReplyTest,
    testing::Values(BadReply{"Short", 1, NtpReply(0x1C, kNewYear2024, 0, 47)},
                    BadReply{"ClientMode", 2, NtpReply(0x1B, kNewYear2024, 0)},
                    BadReply{"ZeroTransmitTime", 3, NtpReply(0x1C, 0, 0)},
                    BadReply{"Silence", 4, std::nullopt},
                    BadReply{"FromAnotherPort", 5, NtpReply(0x1C, kNewYear2024, 0),
                             NtpResponder::From::kOtherPort},
                    BadReply{"NotSynchronised", 6, NtpReply(0xDC, kNewYear2024, 0)},
                    BadReply{"StratumZero", 7, NtpReply(0x1C, kNewYear2024, 0, 48, 0)},
                    BadReply{"NotOurRequest", 8, NtpReply(0x1C, kNewYear2024, 0),
                             NtpResponder::From::kServerPort, NtpResponder::Origin::kAsGiven}),
    [](const testing::TestParamInfo<BadReply>& info) { return info.param.name; });

TEST_F(NetworkTimeTest, SilenceEndsAtTheConfiguredTimeout) {
    NtpResponder responder(std::nullopt);
    NetworkTime time(responder.server(kShortTimeout));
    const auto start = steady_clock::now();
    time.GetNetworkTime();
    const auto waited = steady_clock::now() - start;
    // The lower bound allows 20 ms for coarse timers; the upper one is wide, so that a busy
    // machine does not fail the test.
    EXPECT_GE(waited, kShortTimeout - milliseconds{20});
    EXPECT_LT(waited, seconds{3});
}

TEST_F(NetworkTimeTest, NoListenerOrNoServerFallsBack) {
    // Binding a socket and closing it again yields a port number on which nothing is listening any
    // more.
    std::uint16_t closedPort = 0;
    ::close(test::BoundLoopbackSocket(&closedPort));
    NetworkTime refused(TimeServer{"127.0.0.1", closedPort, seconds{2}});
    EXPECT_EQ(refused.GetNetworkTime(), clock.Now());

    // InsteadLocalTime is shared by all instances; moving the clock shows that the second query
    // wrote it and not the first.
    clock.Advance(hours{1});
    NetworkTime deviceOnly;
    EXPECT_TRUE(deviceOnly.server().host.empty());
    EXPECT_EQ(deviceOnly.server().port, 123);
    EXPECT_EQ(deviceOnly.GetNetworkTime(), clock.Now());
    EXPECT_EQ(NetworkTime::InsteadLocalTime(), clock.Now());
}

TEST_F(NetworkTimeTest, BeforeAnyQueryTheDeviceClockIsUsed) {
    const NetworkTime time;
    // kMinDateTime marks that no query has run. GetCurrentTime must then use the device clock and
    // not add elapsed time to this value.
    EXPECT_EQ(time.initTime(), kMinDateTime);
    EXPECT_EQ(time.initLocalTime(), kMinDateTime);
    EXPECT_EQ(time.GetCurrentTime(), clock.Now());
    EXPECT_EQ(time.GetDay(0), year{2024} / May / 10);
    EXPECT_FALSE(time.QueryFinished());
}

TEST_F(NetworkTimeTest, BackgroundQueryStoresTheTimesAndSaysSo) {
    NtpResponder responder(NtpReply(0x1C, kNewYear2024, 1u << 31));
    NetworkTime time(responder.server(seconds{2}));
    time.StartQueryInBackground();
    time.StartQueryInBackground();  // still running, or finished: never a second worker at once
    // The worker stores the times on its own thread, so they are read only after the query is
    // reported finished.
    ASSERT_TRUE(WaitForQuery(time));
    EXPECT_EQ(time.initTime(), kServerTime);
    EXPECT_EQ(time.initLocalTime(), clock.Now());
}

TEST_F(NetworkTimeTest, BackgroundQueryCanRunAgainAfterItFinished) {
    NetworkTime time;
    time.StartQueryInBackground();
    ASSERT_TRUE(WaitForQuery(time));
    EXPECT_EQ(time.initTime(), clock.Now());
    clock.Advance(hours{2});
    // The finished flag of the first run must be cleared by the time this returns. Otherwise
    // WaitForQuery would succeed at once and the old time, two hours behind, would be read.
    time.StartQueryInBackground();
    ASSERT_TRUE(WaitForQuery(time));
    EXPECT_EQ(time.initTime(), clock.Now());
}

// Quitting never waits for the network: a query still waiting for a silent server is
// abandoned, well before its 5 s time-out.
TEST_F(NetworkTimeTest, DestructionAbandonsAQueryWaitingForASilentServer) {
    NtpResponder responder(std::nullopt);
    auto time = std::make_unique<NetworkTime>(responder.server(milliseconds{5000}));
    time->StartQueryInBackground();
    // request() joins the responder's thread, which ends once it has taken the request, so this
    // returns while the query still has most of its 5 s to wait.
    EXPECT_EQ(responder.request().size(), 48u);  // the query is waiting now
    const auto start = steady_clock::now();
    time.reset();
    EXPECT_LT(steady_clock::now() - start, milliseconds{500});
}

// Nor for a name server that does not answer: the lookup is left to finish on its own.
TEST_F(NetworkTimeTest, DestructionAbandonsAQueryWaitingForTheNameServer) {
    HangingNameServer nameServer;
    auto time = std::make_unique<NetworkTime>(TimeServer{"time.invalid", 123, seconds{5}},
                                              nameServer.resolver());
    time->StartQueryInBackground();
    // This ASSERT has to come before the watchdog starts: leaving the test with a joinable
    // std::thread would terminate the program. The checks after it are EXPECTs, which carry on to
    // the join.
    ASSERT_TRUE(nameServer.WaitUntilAsked());
    // Were the lookup waited for after all, it is let go in 2 s: the test fails, and ends.
    std::thread watchdog([&] { nameServer.ReleaseWithin(seconds{2}); });
    const auto start = steady_clock::now();
    time.reset();
    EXPECT_LT(steady_clock::now() - start, milliseconds{500});
    // The lookup answers after its caller has gone; the answer is dropped.
    EXPECT_TRUE(nameServer.Release());
    watchdog.join();
}

TEST_F(NetworkTimeTest, TheServerIsReachedAtTheAddressItsNameResolvesTo) {
    NtpResponder responder(NtpReply(0x1C, kNewYear2024, 1u << 31));
    const TimeServer loopback = responder.server(seconds{2});
    std::vector<std::string> asked;
    struct Case {
        const char* name;
        bool resolves;
        DateTime expected;
    };
    // The name that does not resolve leads to no request, so the responder's single exchange is
    // still free for the second name.
    for (const Case& c :
         {Case{"time.invalid", false, clock.Now()}, Case{"time.test", true, kServerTime}}) {
        NetworkTime time(TimeServer{c.name, loopback.port, loopback.receiveTimeout},
                         [&](const std::string& host, std::uint16_t port) {
                             asked.push_back(host + ":" + std::to_string(port));
                             return c.resolves ? ResolveWithSystem(loopback.host, port)
                                               : Resolution{std::nullopt, "no such name"};
                         });
        EXPECT_EQ(time.GetNetworkTime(), c.expected) << c.name;
    }
    const std::string port = std::to_string(loopback.port);
    // Each query asks the resolver once, with the name and port it was configured with.
    EXPECT_EQ(asked, (std::vector<std::string>{"time.invalid:" + port, "time.test:" + port}));
}

TEST_F(NetworkTimeTest, CompareGameTimeSetsTodayAgainstTheStoredDay) {
    const engine::Runtime runtime;
    NtpResponder responder(NtpReply(0x1C, kNewYear2024, 0));
    NetworkTime time(responder.server(seconds{2}));
    time.GetNetworkTime();                 // today is 2024-01-01
    EXPECT_EQ(time.CompareGameTime(), 1);  // against the default 11/30/2018
    struct Case {
        const char* saved;
        std::optional<int> result;
    };
    for (const Case& c : {
             // Today's time is 08:00 in the fixture's zone, yet midnight of that day counts as
             // equal: the day decides, not the hour. A later today gives 1, an earlier one -1, and
             // text that is no date gives no result.
             Case{"2024-01-01 00:00:00", 0},
             Case{"12/31/2023 11:59:59 PM", 1},
             Case{"2030-06-01 00:00:00", -1},
             Case{"someday", std::nullopt},
         }) {
        engine::PlayerPrefs::SetString("SavedAfterDayTime", c.saved);
        EXPECT_EQ(time.CompareGameTime(), c.result) << c.saved;
    }
}

TEST(NetworkTimeInstanceTest, OneInstanceForEveryThread) {
    std::vector<const NetworkTime*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // The vector has its full size beforehand and each thread writes only its own element, so
        // no lock is needed; the joins make the results visible here.
        threads.emplace_back([&seen, i] { seen[i] = &NetworkTime::GetInstance(); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(std::set<const NetworkTime*>(seen.begin(), seen.end()).size(), 1u);
    // Settings given once the instance exists change nothing.
    const TimeServer before = NetworkTime::GetInstance().server();
    NetworkTime::Configure(TimeServer{"late.example", 1234});
    EXPECT_EQ(NetworkTime::GetInstance().server().host, before.host);
    EXPECT_EQ(NetworkTime::GetInstance().server().port, before.port);
}

TEST(NtpServerTest, ServerSettingIsHostWithAnOptionalPort) {
    struct Case {
        const char* text;
        std::optional<std::pair<const char*, std::uint16_t>> server;
    };
    for (const Case& c : {
             // A missing port means 123, the standard NTP port. A written one must be plain digits
             // from 1 to 65535, so 0, 65536, 12a and +12 refuse the whole setting, as do a second
             // colon and characters such as a space or a semicolon in the host.
             Case{"pool.ntp.org", std::pair{"pool.ntp.org", 123}},
             Case{"127.0.0.1:1234", std::pair{"127.0.0.1", 1234}},
             Case{"time-a.example:65535", std::pair{"time-a.example", 65535}},
             Case{"", std::nullopt},
             Case{":123", std::nullopt},
             Case{"host:", std::nullopt},
             Case{"host:0", std::nullopt},
             Case{"host:65536", std::nullopt},
             Case{"host:12a", std::nullopt},
             Case{"host:+12", std::nullopt},
             Case{"a:b:123", std::nullopt},
             Case{"ho st", std::nullopt},
             Case{"host;reboot", std::nullopt},
         }) {
        const std::optional<TimeServer> server = ParseTimeServer(c.text);
        // An ASSERT, because the checks below read c.server whenever server has a value.
        ASSERT_EQ(server.has_value(), c.server.has_value()) << c.text;
        if (server) {
            EXPECT_EQ(server->host, c.server->first);
            EXPECT_EQ(server->port, c.server->second);
            EXPECT_EQ(server->receiveTimeout, seconds{5});
        }
    }
}

}  // namespace network_time_test
}  // namespace game::NTP
