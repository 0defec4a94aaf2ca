/*
 * Takes a SimulatedAdNetwork through loading, showing and closing on a test UI scene, and checks
 * its events, the objects it puts under the host view and the messages that reach HostBridge. Load
 * and Show queue their events and Poll delivers them, so a test has to step frames before it looks
 * at the list. Make replaces the network for new settings, while events and hostMessages belong to
 * the fixture and pile up until a test clears them.
 */
#include "platform/ads/SimulatedAdNetwork.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiTestScene.h"
#include "game/core/LogCapture.h"
#include "platform/host/HostBridge.h"

namespace platform {
namespace simulated_ad_network_test {

using testing::ElementsAre;
using testing::IsEmpty;
using Type = AdEventType;

const std::string kVideo = "v0000000000001";
const std::string kInter = "i0000000000001";
const std::string kBanner = "b0000000000001";

// At 60 frames a second a load takes 30 frames and a video 120. The appId keeps its default, which
// is enough to initialise the network; an empty one is refused in the failure test below.
AdSettings Quick() {
    AdSettings settings;
    settings.loadDelaySeconds = 0.5f;
    settings.videoSeconds = 2.f;
    return settings;
}

// A 720x1280 screen with a full-screen host container, the network's events and the host's
// messages written down, and time that advances frame by frame with the network polled after
// each frame as its owner would.
class SimulatedAdNetworkTest : public testing::Test {
protected:
    void SetUp() override {
        // Anchors on opposite corners with no size delta give the container its parent's full
        // size.
        host.SetAnchors({0.f, 0.f}, {1.f, 1.f});
        host.SetSizeDelta({0.f, 0.f});
        HostBridge::SetReceiver([this](const std::string& m) { hostMessages.push_back(m); });
    }
    // The receiver captures this and HostBridge holds it statically, so it must be removed before
    // the fixture is gone.
    void TearDown() override { HostBridge::SetReceiver({}); }

    SimulatedAdNetwork& Make(const AdSettings& settings) {
        // The new network is built before the assignment destroys the previous one. A reference
        // returned by an earlier call dangles from then on.
        network = std::make_unique<SimulatedAdNetwork>(settings);
        // All three formats write into one list, so tests can check the order of events across
        // formats.
        for (const AdFormat format :
             {AdFormat::RewardedVideo, AdFormat::Interstitial, AdFormat::Banner}) {
            network->SetEventHandler(format,
                                     [this](const AdEvent& event) { events.push_back(event); });
        }
        network->SetHostView([this] { return &host.transform(); });
        network->Initialise(settings.appId, settings.appKey);
        return *network;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            scene.Step();
            network->Poll();
        }
    }
    // Adding 0.5 rounds to whole frames: 0.6 seconds are 36 frames. A negative time runs none, as
    // -0.05 * 60 + 0.5 is -2.5, which is cut to -2 and never enters the loop.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

    std::vector<Type> Types() const {
        std::vector<Type> types;
        for (const AdEvent& event : events) {
            types.push_back(event.type);
        }
        return types;
    }

    // Gives null when the path does not exist, which is how tests see that an ad is gone.
    engine::GameObject* Child(std::string_view path) const {
        engine::Transform* child = host.transform().Find(path);
        return child ? &child->gameObject() : nullptr;
    }
    engine::GameObject* Ad() const { return Child("SimulatedAd"); }
    engine::GameObject* Close() const { return Child("SimulatedAd/Close"); }
    // The tap is aimed at a screen position, the target's centre, and not sent to the object
    // itself. Polling straight afterwards delivers the resulting event without another call to
    // Frames.
    void Tap(const engine::GameObject& target) {
        scene.Tap(engine::ScreenCenter(*target.GetComponent<engine::RectTransform>()));
        network->Poll();
    }

    // Declaration order matters: host is created inside scene, and network, declared after both,
    // is destroyed before them.
    engine::test::UiScene scene;
    engine::RectTransform& host = engine::CreateUiObject(scene.runtime, "Front", scene.root());
    std::unique_ptr<SimulatedAdNetwork> network;
    std::vector<AdEvent> events;
    std::vector<std::string> hostMessages;
};

TEST_F(SimulatedAdNetworkTest, LoadsFinishAfterTheirDelayInRealTime) {
    const float delays[] = {0.f, 0.5f, 2.f};
    for (const float delay : delays) {
        SCOPED_TRACE(delay);
        AdSettings settings = Quick();
        settings.loadDelaySeconds = delay;
        SimulatedAdNetwork& ads = Make(settings);
        events.clear();
        // Game time stands still (a modal screen); the load still runs.
        engine::Time::SetTimeScale(0.f);
        ads.Load(AdFormat::RewardedVideo, kVideo, {});
        // The two checks sit 0.05 seconds either side of the delay: for 0.5 that is 27 frames
        // without a result, then 6 more that bring it. With no delay not a single frame runs here,
        // so even an immediate load is not ready until the network has been polled.
        Seconds(delay - 0.05);
        EXPECT_FALSE(ads.IsReady(kVideo));
        EXPECT_THAT(Types(), IsEmpty());
        Seconds(0.1);
        EXPECT_TRUE(ads.IsReady(kVideo));
        EXPECT_THAT(Types(), ElementsAre(Type::Loaded));
        // The time scale is static, so it is put back before the next pass and the next test.
        engine::Time::SetTimeScale(1.f);
    }
}

TEST_F(SimulatedAdNetworkTest, FillsAtTheRateWithDrawsThatRepeatForTheSeed) {
    // Returns one flag per load, true where it was filled. No delay and no video length keep each
    // of the 200 rounds down to a few frames.
    const auto fills = [this](float rate, std::uint64_t seed) {
        AdSettings settings = Quick();
        settings.loadDelaySeconds = 0.f;
        settings.videoSeconds = 0.f;
        settings.fillRate = rate;
        settings.seed = seed;
        SimulatedAdNetwork& ads = Make(settings);
        std::vector<bool> filled;
        for (int i = 0; i < 200; ++i) {
            events.clear();
            ads.Load(AdFormat::Interstitial, kInter, {});
            Frames(1);
            filled.push_back(ads.IsReady(kInter));
            // A filled ad is shown and closed to use it up. Otherwise IsReady in the next round
            // could still be reporting this fill instead of a new draw.
            if (ads.IsReady(kInter)) {
                ads.Show(AdFormat::Interstitial, kInter, {});
                Frames(1);
                Tap(*Close());  // a video of no length can be closed at once
            }
        }
        return filled;
    };
    const auto count = [](const std::vector<bool>& v) {
        return std::count(v.begin(), v.end(), true);
    };
    EXPECT_EQ(count(fills(0.f, 1)), 0);
    EXPECT_EQ(count(fills(1.f, 1)), 200);
    const std::vector<bool> half = fills(0.5f, 7);
    // For 200 even draws the standard deviation is about 7, so a margin of 25 is more than three
    // of them. With a fixed seed the outcome does not vary from run to run either.
    EXPECT_NEAR(static_cast<double>(count(half)), 100.0, 25.0);
    // Each call builds a new network, so the draws start again from the seed: 7 must repeat flag
    // for flag, while 8 must differ somewhere.
    EXPECT_EQ(fills(0.5f, 7), half);
    EXPECT_NE(fills(0.5f, 8), half);
}

TEST_F(SimulatedAdNetworkTest, RewardedVideoPlaysOnScreenThenRewardsAndClosesOnTheButton) {
    SimulatedAdNetwork& ads = Make(Quick());
    ads.Load(AdFormat::RewardedVideo, kVideo, {});
    Seconds(0.6);
    // Drops the Loaded event so that the list below begins with the show.
    events.clear();

    ads.Show(AdFormat::RewardedVideo, kVideo, {{ad_extras::kScenario, "s0000000000001"}});
    EXPECT_FALSE(ads.IsReady(kVideo));  // the shown ad is used up
    ASSERT_NE(Ad(), nullptr);
    EXPECT_EQ(host.transform().GetChild(host.transform().childCount() - 1), &Ad()->transform());
    EXPECT_FALSE(Close()->activeSelf());
    EXPECT_THAT(Types(), IsEmpty());  // events wait for the poll
    Frames(1);
    EXPECT_THAT(Types(), ElementsAre(Type::VideoStarted));
    const engine::Text& countdown =
        *Ad()->transform().Find("Countdown")->gameObject().GetComponent<engine::Text>();
    // The first frame has used up hardly any of the 2 seconds, and the text must still read 2
    // instead of dropping to 1.
    EXPECT_EQ(countdown.text(), "2");

    // The cover takes the touches meant for the game beneath; a tap on it is a click.
    Tap(*Ad());
    EXPECT_THAT(Types(), ElementsAre(Type::VideoStarted, Type::Clicked));
    // Stops just short of the end of the 2-second video; the 0.1 seconds further down carry it
    // over. Quick leaves closeAfterSeconds alone, so the button appears with the end of the video
    // and not earlier.
    Seconds(1.9);
    EXPECT_FALSE(Close()->activeSelf());
    EXPECT_THAT(Types(), ElementsAre(Type::VideoStarted, Type::Clicked));
    Seconds(0.1);
    EXPECT_TRUE(Close()->activeSelf());
    EXPECT_THAT(Types(),
                ElementsAre(Type::VideoStarted, Type::Clicked, Type::VideoEnded, Type::Rewarded));

    Tap(*Close());
    EXPECT_THAT(Types(), ElementsAre(Type::VideoStarted, Type::Clicked, Type::VideoEnded,
                                     Type::Rewarded, Type::Closed));
    // Closed was already delivered by the poll inside Tap, but the view is given one more frame to
    // disappear.
    Frames(1);
    EXPECT_EQ(Ad(), nullptr);
    // Three idle seconds, longer than the whole video, show that a closed ad reports nothing more.
    Seconds(3);
    EXPECT_EQ(Types().size(), 5u);
}

TEST_F(SimulatedAdNetworkTest, ClosingBeforeTheEndForfeitsTheReward) {
    AdSettings settings = Quick();
    // The button is due after 1 second of a 5-second video, so it can be tapped at about 1.1
    // seconds. The 6 seconds that follow run past the point where the video would have ended,
    // which shows that VideoEnded and Rewarded do not arrive late.
    settings.videoSeconds = 5.f;
    settings.closeAfterSeconds = 1.f;
    SimulatedAdNetwork& ads = Make(settings);
    ads.Load(AdFormat::RewardedVideo, kVideo, {});
    Seconds(0.6);
    ads.Show(AdFormat::RewardedVideo, kVideo, {});
    Seconds(1.1);
    ASSERT_TRUE(Close()->activeSelf());
    Tap(*Close());
    Seconds(6);
    EXPECT_THAT(Types(), ElementsAre(Type::Loaded, Type::VideoStarted, Type::Closed));
}

TEST_F(SimulatedAdNetworkTest, InterstitialShowsWithoutReward) {
    SimulatedAdNetwork& ads = Make(Quick());
    ads.Load(AdFormat::Interstitial, kInter, {});
    Seconds(0.6);
    ads.Show(AdFormat::Interstitial, kInter, {});
    Seconds(2.1);
    Tap(*Close());
    // An interstitial reports Shown ahead of VideoStarted, which a rewarded video does not, and
    // finishes without Rewarded.
    EXPECT_THAT(Types(), ElementsAre(Type::Loaded, Type::Shown, Type::VideoStarted,
                                     Type::VideoEnded, Type::Closed));
}

TEST_F(SimulatedAdNetworkTest, OnlyRewardedLoadsReachTheHostAsMessages) {
    AdSettings settings = Quick();
    SimulatedAdNetwork& ads = Make(settings);
    ads.Load(AdFormat::Interstitial, kInter, {});
    ads.Load(AdFormat::Banner, kBanner, {});
    ads.Load(AdFormat::RewardedVideo, kVideo, {});
    Seconds(0.6);
    // All three loads finish in this time, yet the host hears of one.
    EXPECT_THAT(hostMessages, ElementsAre("onAdLoaded"));

    settings.fillRate = 0.f;
    // Replaces the first network, so ads must not be used from here on. The event list is not
    // cleared: three Loaded from before and one LoadFailed make the four counted below.
    SimulatedAdNetwork& empty = Make(settings);
    empty.Load(AdFormat::RewardedVideo, kVideo, {});
    Seconds(0.6);
    EXPECT_THAT(hostMessages, ElementsAre("onAdLoaded", "onAdLoadFailed"));
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events.back().errorMessage, "no fill");
}

TEST_F(SimulatedAdNetworkTest, ForcedAndRefusedRequestsFailWithAnEvent) {
    struct Case {
        const char* name;
        AdForcedFailure forced;
        std::string appId;
        bool load;       // load the video first
        bool showTwice;  // a second show while the first is on screen
        Type expectedLast;
        const char* message;
    };
    const Case cases[] = {
        {"forced load failure", AdForcedFailure::Load, "a00000000000001", true, false,
         Type::LoadFailed, "forced load failure"},
        {"forced show failure", AdForcedFailure::Show, "a00000000000001", true, false,
         Type::ShowFailed, "forced show failure"},
        {"not initialised", AdForcedFailure::None, "", true, false, Type::LoadFailed,
         "the network is not initialised"},
        {"shown before loading", AdForcedFailure::None, "a00000000000001", false, false,
         Type::ShowFailed, "no ad is loaded"},
        {"shown over another ad", AdForcedFailure::None, "a00000000000001", true, true,
         Type::ShowFailed, "another ad is on screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdSettings settings = Quick();
        settings.forcedFailure = c.forced;
        settings.appId = c.appId;
        SimulatedAdNetwork& ads = Make(settings);
        events.clear();
        if (c.load) {
            ads.Load(AdFormat::RewardedVideo, kVideo, {});
            // A second ad for the second show.
            ads.Load(AdFormat::RewardedVideo, "v0000000000002", {});
            // Where loading is meant to fail, both requests fail for the same reason, so the last
            // event carries the expected message whichever of them it belongs to.
            Seconds(0.6);
        }
        if (c.expectedLast == Type::ShowFailed) {
            ads.Show(AdFormat::RewardedVideo, kVideo, {});
            // The second show uses an ad that is itself loaded, so it can fail only because the
            // first is on screen and not for want of an ad.
            if (c.showTwice) {
                ads.Show(AdFormat::RewardedVideo, "v0000000000002", {});
            }
            Frames(1);
        }
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().type, c.expectedLast);
        EXPECT_EQ(events.back().errorMessage, c.message);
        EXPECT_FALSE(events.back().errorCode.empty());
        // Only the row with two shows leaves a view behind, that of the first ad. It is destroyed
        // at once so that the next row starts with an empty host.
        EXPECT_EQ(Ad() != nullptr, c.showTwice);
        if (Ad()) {
            scene.runtime.DestroyImmediate(Ad());
        }
    }
}

TEST_F(SimulatedAdNetworkTest, AnAdWhoseViewIsDestroyedCloses) {
    SimulatedAdNetwork& ads = Make(Quick());
    ads.Load(AdFormat::RewardedVideo, kVideo, {});
    Seconds(0.6);
    ads.Show(AdFormat::RewardedVideo, kVideo, {});
    Frames(1);
    // The view goes without a tap on Close, and the network has to notice by itself. It reports
    // Closed but no VideoEnded or Rewarded, though the 3 seconds outlast the video. If it still
    // counted the ad as showing, the later Show would be refused because another ad is on screen.
    scene.runtime.Destroy(Ad());
    Seconds(3);
    EXPECT_THAT(Types(), ElementsAre(Type::Loaded, Type::VideoStarted, Type::Closed));
    // And the next one can be shown.
    ads.Load(AdFormat::RewardedVideo, kVideo, {});
    Seconds(0.6);
    ads.Show(AdFormat::RewardedVideo, kVideo, {});
    EXPECT_NE(Ad(), nullptr);
}

TEST_F(SimulatedAdNetworkTest, BannerIsAStripAtTheBottomShownOnceLoaded) {
    SimulatedAdNetwork& ads = Make(Quick());
    const auto banner = [this] { return Child("SimulatedBanner"); };
    ads.Load(AdFormat::Banner, kBanner, {{ad_extras::kBannerSize, "720x100"}});
    ads.ShowBanner(kBanner, BannerPosition::Bottom);
    Frames(1);
    EXPECT_EQ(banner(), nullptr);  // not loaded yet: it appears when it is
    Seconds(0.6);
    ASSERT_NE(banner(), nullptr);
    EXPECT_TRUE(banner()->activeInHierarchy());
    // Corner 0 is the bottom left at (0, 0) and corner 2, diagonally opposite, is at (720, 100):
    // the strip spans the screen's width and has the height that was asked for.
    const auto corners = banner()->GetComponent<engine::RectTransform>()->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 0.f, 0.01f);
    EXPECT_NEAR(corners[0].y, 0.f, 0.01f);
    EXPECT_NEAR(corners[2].x, 720.f, 0.01f);
    EXPECT_NEAR(corners[2].y, 100.f, 0.01f);

    // Hiding deactivates the strip but keeps it, so it can be shown again without a new load.
    // Hiding sends no event, while each appearance sends Shown; the request made before loading
    // finished counts once, when the strip appears.
    ads.HideBanner(kBanner);
    EXPECT_FALSE(banner()->activeSelf());
    ads.ShowBanner(kBanner, BannerPosition::Bottom);
    EXPECT_TRUE(banner()->activeSelf());
    Frames(1);
    EXPECT_THAT(Types(), ElementsAre(Type::Loaded, Type::Shown, Type::Shown));
}

TEST_F(SimulatedAdNetworkTest, BadBannerSizeFallsBackToTheDefaultHeight) {
    for (const char* size : {"720", "x100", "720x", "720x-5", "widexhigh", "720x100px"}) {
        SCOPED_TRACE(size);
        SimulatedAdNetwork& ads = Make(Quick());
        ads.Load(AdFormat::Banner, kBanner, {{ad_extras::kBannerSize, size}});
        ads.ShowBanner(kBanner, BannerPosition::Top);
        Seconds(0.6);
        engine::GameObject* strip = Child("SimulatedBanner");
        ASSERT_NE(strip, nullptr);
        const auto corners = strip->GetComponent<engine::RectTransform>()->GetWorldCorners();
        // At the top the strip's upper edge lies on the screen's 1280 and its lower edge, 100
        // below, at 1180.
        EXPECT_NEAR(corners[1].y, 1280.f, 0.01f);
        EXPECT_NEAR(corners[1].y - corners[0].y, 100.f, 0.01f);
        // Child looks the strip up by name, so this one must be gone before the next pass searches
        // for its own.
        scene.runtime.DestroyImmediate(strip);
    }
}

TEST_F(SimulatedAdNetworkTest, TheAppKeyNeverReachesTheLog) {
    // Capturing starts before Make, so both calls to Initialise are covered: the one inside Make
    // and the one after logging is switched on.
    const game::test::LogCapture log;
    AdSettings settings = Quick();
    // The key repeats one short group, and the search below is for a single group, so even a key
    // logged in shortened form would be found.
    settings.appKey = "5ec7e75ec7e75ec7e75ec7e75ec7e75e";
    SimulatedAdNetwork& ads = Make(settings);
    ads.SetLogEnabled(true);
    ads.Initialise(settings.appId, settings.appKey);
    ads.Load(AdFormat::RewardedVideo, kVideo, {});
    Seconds(0.6);
    ads.Show(AdFormat::RewardedVideo, kVideo, {});
    Seconds(2.1);
    Tap(*Close());
    // With no lines captured the loop below would pass without checking anything.
    ASSERT_FALSE(log.lines().empty());
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("5ec7e7"), std::string::npos) << line;
    }
}

}  // namespace simulated_ad_network_test
}  // namespace platform
