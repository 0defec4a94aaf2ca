/*
 * Runs the game's ad calls from request to reward against a simulated ad network inside the play
 * scene. A typical test waits for the start-up load, asks SDKManager for an ad, runs frames until
 * the close button shows, taps it, and checks what the RewardCallback subscribers heard and what
 * became of the time scale. The ad runs on real time while game time stands still, so frames are
 * counted even at scale 0. Settings are fixed before the scene loads; the fixtures for failed
 * loads, failed shows and early closing pass theirs through the constructor.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiGeometry.h"
#include "game/core/GameDefine.h"
#include "game/core/LogCapture.h"
#include "game/core/Messenger.h"
#include "game/flow/PlaySceneFixture.h"
#include "game/services/AnyThinkAdsManager.h"
#include "game/services/SDKManager.h"
#include "game/ui/UIPanelManager.h"
#include "platform/ads/AdSettings.h"
#include "platform/host/HostBridge.h"

namespace game {
namespace ad_facade_test {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// A screen's reward handler: writes down every kind it hears and the frame it came in.
class RewardProbe : public engine::Component {
public:
    // The frame is kept with the kind so a test can tell when a reward came as well as how often.
    // The defaulted comparison lets ElementsAre match whole entries.
    struct Heard {
        ERewardType kind;
        int frame;
        friend bool operator==(const Heard&, const Heard&) = default;
    };
    std::vector<Heard> heard;

    void OnReward(ERewardType kind) { heard.push_back({kind, engine::Time::frameCount()}); }
    std::vector<ERewardType> kinds() const {
        std::vector<ERewardType> kinds;
        for (const Heard& h : heard) {
            kinds.push_back(h.kind);
        }
        return kinds;
    }
};

// A stopped screen whose reward resumes the run, as a pick screen's video does.
class ResumingScreen : public engine::Component {
public:
    // Sets the scale while the ad is still on screen, which is the conflict the two tests using
    // this class are about.
    void OnReward(ERewardType /*kind*/) { engine::Time::SetTimeScale(1.f); }
};

// The "RewardAdLoaded" broadcasts, in order.
class LoadedProbe : public engine::Component {
public:
    std::vector<bool> values;

    // Hears only what is sent after the probe exists. The start-up load still reaches it, because
    // loading takes 0.5 s and the scene's set-up runs just three frames before.
    void Awake() override {
        Messenger::AddListener<bool>(GameDefine::Listener::RewardAdLoaded, this,
                                     &LoadedProbe::OnLoaded);
    }
    void OnDestroy() override {
        Messenger::RemoveListener<bool>(GameDefine::Listener::RewardAdLoaded, this,
                                        &LoadedProbe::OnLoaded);
    }

private:
    void OnLoaded(bool loaded) { values.push_back(loaded); }
};

// Joins the lines so that one substring matcher can search the whole log.
std::string LogText(const test::LogCapture& log) {
    std::string text;
    for (const std::string& line : log.lines()) {
        text += line + "\n";
    }
    return text;
}

// These times explain the waits in the tests: 0.6 s outlasts a load of 0.5 s, and a limit of 3 s
// outlasts a video of 2 s.
platform::AdSettings QuickAds() {
    platform::AdSettings settings;
    settings.loadDelaySeconds = 0.5f;
    settings.videoSeconds = 2.f;
    return settings;
}

// The play scene with the ad network set up by the given settings, two subscribed screens, a
// listener of the load broadcasts; the run controller has the scene's ad-not-ready hint.
class AdFacadeTest : public test::PlaySceneTest {
protected:
    // The default argument makes this a default constructor too, which TEST_F needs, while derived
    // fixtures hand in settings of their own.
    explicit AdFacadeTest(platform::AdSettings settings = QuickAds()) : settings_(settings) {}

    void SetUp() override {
        // Comes before the scene is loaded, so the network is set up with these settings.
        platform::AdConfig::Configure(settings_);
        test::PlaySceneTest::SetUp();
        sdk = &SDKManager::Instance();
        ads = &AnyThinkAdsManager::instance();
        // The list holds references to the member pointers, so assigning to `probe` fills `first`
        // and `second` themselves.
        for (RewardProbe*& probe : {std::ref(first), std::ref(second)}) {
            probe = runtime.CreateGameObject("Screen").AddComponent<RewardProbe>();
            sdk->RewardCallback.Add(probe, &RewardProbe::OnReward);
        }
        loaded = runtime.CreateGameObject("LoadedProbe").AddComponent<LoadedProbe>();
        // The play scene's own hint, on the UI's front layer.
        ASSERT_TRUE(manager->adNotLoadTips);
        // Flattened to zero height, the tip's resting state; TipHeight() reads this same scale to
        // tell whether the tip is playing.
        manager->adNotLoadTips->transform().SetLocalScale({1.f, 0.f, 1.f});
    }
    // Ad settings and the host's receiver are static, so both go back to empty values; a later
    // message then cannot reach this test's scene.
    void TearDown() override {
        test::PlaySceneTest::TearDown();
        platform::AdConfig::Configure({});
        platform::HostBridge::SetReceiver({});
    }

    float TipHeight() const { return manager->adNotLoadTips->transform().localScale().y; }
    // Looks the path up afresh on each call and gives null when nothing is there, so a test can
    // ask for an ad that has already gone.
    engine::GameObject* Front(std::string_view path) const {
        engine::Transform* child = UIPanelManager::GetFrontTranform()->Find(path);
        return child ? &child->gameObject() : nullptr;
    }
    engine::GameObject* Ad() const { return Front("SimulatedAd"); }
    engine::GameObject* Close() const { return Front("SimulatedAd/Close"); }
    // Press and release fall in separate frames, so a tap moves the scene on by two frames. Tests
    // that count frames depend on this.
    void Tap(const engine::GameObject& target) {
        const glm::vec2 point = engine::ScreenCenter(*target.GetComponent<engine::RectTransform>());
        runtime.input().PointerDown(point);
        Frames(1);
        runtime.input().PointerUp(point);
        Frames(1);
    }
    // Frames until the close button shows; false after `limit` seconds.
    bool UntilClosable(double limit) {
        // Looks before it runs a frame, so it returns in the very frame in which the button
        // appeared. The reward tests count on from that frame.
        for (int i = 0; i < static_cast<int>(limit * 60.0); ++i) {
            if (Close() && Close()->activeSelf()) {
                return true;
            }
            Frames(1);
        }
        return false;
    }

    SDKManager* sdk = nullptr;
    AnyThinkAdsManager* ads = nullptr;
    RewardProbe* first = nullptr;
    RewardProbe* second = nullptr;
    LoadedProbe* loaded = nullptr;

private:
    platform::AdSettings settings_;
};

TEST_F(AdFacadeTest, VideoLoadsAfterItsDelayAndTheHostReportsIt) {
    EXPECT_FALSE(sdk->rewardAdLoaded);
    // Still short of the 0.5 s load; the 0.2 s that follow take it past.
    Seconds(0.35);
    EXPECT_FALSE(sdk->rewardAdLoaded);
    Seconds(0.2);
    EXPECT_TRUE(sdk->rewardAdLoaded);
    // A single entry: the load is announced once, not on every frame it stays ready.
    EXPECT_THAT(loaded->values, ElementsAre(true));
}

TEST_F(AdFacadeTest, RewardReachesEveryScreenOnceOneFrameAfterTheRewardEvent) {
    Seconds(0.6);
    // The requesting screen is modal: game time stands still, the video runs on real time.
    engine::Time::SetTimeScale(0.f);
    sdk->ShowAd(EAdType::RewardVideo, ERewardType::TreasureX2);
    ASSERT_NE(Ad(), nullptr);
    EXPECT_EQ(ads->curType, ERewardType::TreasureX2);

    // The close button shows in the frame of the video's end and reward events.
    ASSERT_TRUE(UntilClosable(3.0));
    // The reward is already noted while no screen has heard of it; the callbacks follow in the
    // next frame.
    EXPECT_TRUE(ads->isReward);
    EXPECT_THAT(first->heard, IsEmpty());
    // Read before the next frame runs, so the delivery is expected at exactly this count plus one.
    const int rewardFrame = engine::Time::frameCount();
    Frames(1);
    const RewardProbe::Heard once{ERewardType::TreasureX2, rewardFrame + 1};
    EXPECT_THAT(first->heard, ElementsAre(once));
    EXPECT_THAT(second->heard, ElementsAre(once));

    Tap(*Close());
    EXPECT_FALSE(ads->isReward);
    // Long enough for a second payment to show up if closing the video triggered one.
    Seconds(3);
    EXPECT_EQ(Ad(), nullptr);
    EXPECT_THAT(first->heard, ElementsAre(once));
    EXPECT_THAT(second->heard, ElementsAre(once));
    // The next video was requested when this one started: ready at once.
    EXPECT_TRUE(ads->network().IsReady(AnyThinkAdsManager::mPlacementId_rewardvideo_all()));
}

TEST_F(AdFacadeTest, TheVideoIsDrawnOverTheWholeScreenAndTakesTheTouches) {
    Seconds(0.6);
    sdk->ShowAd(EAdType::RewardVideo, ERewardType::GameTreasure);
    Frames(1);
    std::vector<engine::UiDrawItem> items;
    engine::BuildUiDrawList(items);
    const engine::Image* const cover = Ad()->GetComponent<engine::Image>();
    // Later items are drawn on top, so everything from the cover to the end of the list has to
    // belong to the ad.
    const auto coverItem = std::find_if(items.begin(), items.end(),
                                        [cover](const auto& item) { return item.image == cover; });
    ASSERT_NE(coverItem, items.end());
    ASSERT_NE(coverItem, items.begin());  // the HUD lies beneath
    // Corners 0 and 2 are opposite ones; together they show that the cover fills the 720 x 1280
    // screen.
    EXPECT_EQ(coverItem->corners[0], glm::vec2(0.f, 0.f));
    EXPECT_EQ(coverItem->corners[2], glm::vec2(720.f, 1280.f));
    for (auto item = coverItem; item != items.end(); ++item) {
        EXPECT_TRUE(item->graphic->transform().IsChildOf(Ad()->transform()))
            << item->graphic->gameObject().name();
    }
    const engine::Text* const countdown =
        Ad()->transform().Find("Countdown")->gameObject().GetComponent<engine::Text>();
    // One frame into a video of 2 s the countdown still reads 2; cutting off the fraction would
    // already give 1.
    EXPECT_EQ(countdown->text(), "2");

    // The middle of the screen and a point well away from it: both must hit the ad, not the play
    // scene's controls below.
    for (const glm::vec2 point : {glm::vec2(360.f, 640.f), glm::vec2(100.f, 200.f)}) {
        runtime.input().PointerMove(point);
        const engine::GameObject* const hit = runtime.eventSystem().hovered();
        ASSERT_NE(hit, nullptr);
        EXPECT_TRUE(hit->transform().IsChildOf(Ad()->transform())) << hit->name();
    }
}

TEST_F(AdFacadeTest, RequestWhileAVideoIsOnScreenIsRefused) {
    Seconds(0.6);
    sdk->ShowAd(EAdType::RewardVideo, ERewardType::TreasureX2);
    // Longer than the 0.5 s load but shorter than the 2 s video, so the refusal cannot be put down
    // to a missing ad.
    Seconds(0.7);  // the next video is loaded by now
    const test::LogCapture log;
    sdk->ShowAd(EAdType::RewardVideo, ERewardType::SoldierX2);
    EXPECT_THAT(LogText(log), HasSubstr("on screen already"));
    // Overwriting the kind here would make the running video pay for the refused request.
    EXPECT_EQ(ads->curType, ERewardType::TreasureX2);
    ASSERT_TRUE(UntilClosable(3.0));
    Tap(*Close());
    EXPECT_THAT(first->kinds(), ElementsAre(ERewardType::TreasureX2));
}

TEST_F(AdFacadeTest, InterstitialShowsWithoutAReward) {
    Seconds(0.6);
    sdk->ShowAd(EAdType::Interstitial, ERewardType::WinGoldReward);
    ASSERT_NE(Ad(), nullptr);
    ASSERT_TRUE(UntilClosable(3.0));
    Tap(*Close());
    // Well beyond the one frame in which a reward would be delivered.
    Seconds(1);
    EXPECT_EQ(Ad(), nullptr);
    EXPECT_THAT(first->heard, IsEmpty());
}

TEST_F(AdFacadeTest, AFullScreenAdStopsGameTimeAndGivesBackTheScaleItFound) {
    struct Case {
        EAdType format;
        // Running, slowed, or stopped already by a modal screen.
        float scale;
    };
    const Case cases[] = {
        {EAdType::RewardVideo, 1.f},  {EAdType::RewardVideo, 0.5f}, {EAdType::RewardVideo, 0.f},
        {EAdType::Interstitial, 1.f}, {EAdType::Interstitial, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.format) << " at " << c.scale);
        Seconds(0.6);  // loaded at start-up, or again after the last one closed
        engine::Time::SetTimeScale(c.scale);
        sdk->ShowAd(c.format, ERewardType::TreasureX2);
        ASSERT_NE(Ad(), nullptr);
        EXPECT_EQ(engine::Time::timeScale(), 0.f);
        // Compared for exact equality further down: at scale 0 a frame adds nothing to game time.
        const double gameTime = engine::Time::time();
        ASSERT_TRUE(UntilClosable(3.0));
        EXPECT_EQ(engine::Time::timeScale(), 0.f);
        EXPECT_EQ(engine::Time::time(), gameTime);
        Tap(*Close());
        // One more frame after the tap for the closed ad to leave the scene.
        Frames(1);
        EXPECT_EQ(Ad(), nullptr);
        EXPECT_EQ(engine::Time::timeScale(), c.scale);
    }
    // The rewarded videos paid in stopped time.
    EXPECT_THAT(first->kinds(), ElementsAre(ERewardType::TreasureX2, ERewardType::TreasureX2,
                                            ERewardType::TreasureX2));
}

TEST_F(AdFacadeTest, AVideoWhoseRewardResumesTheRunKeepsTimeStoppedUntilItCloses) {
    auto* const screen = runtime.CreateGameObject("Pick").AddComponent<ResumingScreen>();
    sdk->RewardCallback.Add(screen, &ResumingScreen::OnReward);
    Seconds(0.6);
    // The ad finds 0 and the reward later sets 1. After the close the scale must be 1, so a value
    // set during the ad wins over the one found at its start.
    engine::Time::SetTimeScale(0.f);
    sdk->ShowAd(EAdType::RewardVideo, ERewardType::TreasureX2);
    ASSERT_TRUE(UntilClosable(3.0));
    // The reward arrives in the first of these frames, and with it the screen's attempt to start
    // time again.
    Frames(2);
    ASSERT_THAT(first->kinds(), ElementsAre(ERewardType::TreasureX2));
    const double gameTime = engine::Time::time();
    // Further frames with the video open show that the ad goes on holding game time at 0.
    Frames(5);
    EXPECT_EQ(engine::Time::timeScale(), 0.f) << "the video is still on screen";
    EXPECT_EQ(engine::Time::time(), gameTime);
    Tap(*Close());
    Frames(1);
    EXPECT_EQ(Ad(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1.f) << "the reward's screen has resumed the run";
    Frames(2);
    EXPECT_GT(engine::Time::time(), gameTime);
}

TEST_F(AdFacadeTest, AVideoClosedTheMomentItMayBeStillGivesBackTheScaleItsRewardSet) {
    auto* const screen = runtime.CreateGameObject("Chest").AddComponent<ResumingScreen>();
    sdk->RewardCallback.Add(screen, &ResumingScreen::OnReward);
    Seconds(0.6);
    engine::Time::SetTimeScale(0.f);
    sdk->ShowAd(EAdType::RewardVideo, ERewardType::TreasureX2);
    ASSERT_TRUE(UntilClosable(3.0));
    // The viewer closes the video as soon as its button shows: the click lands in the frame
    // after the reward reached the screen.
    Tap(*Close());
    // Tap's first frame delivered the reward and its second released the button, so payment comes
    // before the close even here.
    ASSERT_THAT(first->kinds(), ElementsAre(ERewardType::TreasureX2));
    Frames(1);
    EXPECT_EQ(Ad(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1.f) << "the reward's screen has resumed the run";
    const double gameTime = engine::Time::time();
    Frames(2);
    EXPECT_GT(engine::Time::time(), gameTime);
}

TEST_F(AdFacadeTest, WorkWaitingForTheAdsRunsOnceTheLastOneCloses) {
    Seconds(0.6);
    std::vector<float> ranAt;
    // Each run adds one entry, so the length counts the runs and the value tells whether time was
    // running at that moment.
    const auto note = [&ranAt] { ranAt.push_back(engine::Time::timeScale()); };
    SDKManager::AfterFullScreenAds(note);
    EXPECT_THAT(ranAt, ElementsAre(1.f)) << "no ad on screen: at once";

    sdk->ShowInterstitialAd();
    // Handed over while the interstitial is up, so it has to wait; the list below still holds only
    // the first entry.
    SDKManager::AfterFullScreenAds(note);
    ASSERT_TRUE(UntilClosable(3.0));
    EXPECT_THAT(ranAt, ElementsAre(1.f));
    Tap(*Close());
    Frames(1);
    EXPECT_THAT(ranAt, ElementsAre(1.f, 1.f)) << "after the close, with time running again";
}

TEST_F(AdFacadeTest, BannerShowsAtTheBottomAndHides) {
    Seconds(0.6);
    sdk->ShowBannerAd(true);
    engine::GameObject* const banner = Front("SimulatedBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->activeInHierarchy());
    // From corner 0 to corner 1 is the banner's height of 100, and from corner 0 to corner 2 its
    // full width of 720.
    const auto corners = banner->GetComponent<engine::RectTransform>()->GetWorldCorners();
    EXPECT_NEAR(corners[0].y, 0.f, 0.01f);
    EXPECT_NEAR(corners[1].y, 100.f, 0.01f);
    EXPECT_NEAR(corners[2].x - corners[0].x, 720.f, 0.01f);
    sdk->ShowBannerAd(false);
    // Hiding only deactivates the banner, so the pointer taken above can still be asked.
    EXPECT_FALSE(banner->activeInHierarchy());
}

// The program's --dev: the run controller starts in developer mode.
class DeveloperModeTest : public AdFacadeTest {
protected:
    // Set before the scene loads, because the run controller takes the mode when it starts. The
    // flag is static, so TearDown switches it off again.
    void SetUp() override {
        GameManager::SetDeveloperMode(true);
        AdFacadeTest::SetUp();
    }
    void TearDown() override {
        AdFacadeTest::TearDown();
        GameManager::SetDeveloperMode(false);
    }
};

TEST_F(DeveloperModeTest, RewardsArriveAtOnceAndNoAdShows) {
    ASSERT_TRUE(manager->isDebug);
    Seconds(0.6);
    sdk->ShowAd(EAdType::RewardVideo, ERewardType::SoldierX2);
    sdk->ShowAd(EAdType::Interstitial, ERewardType::None);
    // No frame has run since the requests, so the rewards came inside the calls. In this mode even
    // the interstitial hands its kind on, here None.
    EXPECT_THAT(first->kinds(), ElementsAre(ERewardType::SoldierX2, ERewardType::None));
    EXPECT_THAT(second->kinds(), ElementsAre(ERewardType::SoldierX2, ERewardType::None));
    sdk->ShowBannerAd(true);
    sdk->ShowInterstitialAd();
    Seconds(1);
    EXPECT_EQ(Ad(), nullptr);
    EXPECT_EQ(Front("SimulatedBanner"), nullptr);
    EXPECT_EQ(first->heard.size(), 2u);
}

TEST_F(AdFacadeTest, HostMessages) {
    struct Case {
        const char* message;
        std::vector<ERewardType> rewards;
        std::vector<bool> broadcasts;
        bool tip;
    };
    // A leading "@" marks a reward, and further "@" signs are dropped, so "@@Game@Magnet@" pays
    // GameMagnet. A name that matches no kind, a different first sign or no sign at all pays
    // nothing. The load messages become broadcasts of true or false, and "AdNoLoaded" only plays
    // the tip.
    const Case cases[] = {
        {"@TreasureX2", {ERewardType::TreasureX2}, {}, false},
        {"@@Game@Magnet@", {ERewardType::GameMagnet}, {}, false},
        {"@Treasure-X2", {}, {}, false},
        {"@NoSuchReward", {}, {}, false},
        {"!TreasureX2", {}, {}, false},
        {"TreasureX2", {}, {}, false},
        {"onAdLoaded", {}, {true}, false},
        {"onAdLoadFailed", {}, {false}, false},
        {"AdNoLoaded", {}, {}, true},
    };
    Seconds(0.6);  // past the start-up load and its broadcast
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Cleared for each message, so every row is compared with its own effects alone.
        first->heard.clear();
        second->heard.clear();
        loaded->values.clear();
        manager->adNotLoadTips->transform().SetLocalScale({1.f, 0.f, 1.f});
        platform::HostBridge::SendToGame(c.message);
        // Time for the message to take effect and for the tip to rise above half its height.
        Seconds(0.2);
        EXPECT_EQ(first->kinds(), c.rewards);
        EXPECT_EQ(second->kinds(), c.rewards);
        EXPECT_EQ(loaded->values, c.broadcasts);
        if (!c.broadcasts.empty()) {
            // The broadcast and the manager's own flag have to agree.
            EXPECT_EQ(sdk->rewardAdLoaded, c.broadcasts.front());
        }
        EXPECT_EQ(TipHeight() > 0.5f, c.tip);
        Seconds(2.5);  // the tip is done
    }
}

// Every load fails.
class NoFillTest : public AdFacadeTest {
protected:
    // The base class needs finished settings before this constructor's body runs, so a lambda
    // called on the spot builds them.
    NoFillTest()
        : AdFacadeTest([] {
              platform::AdSettings settings = QuickAds();
              settings.forcedFailure = platform::AdForcedFailure::Load;
              return settings;
          }()) {}
};

TEST_F(NoFillTest, NoVideoPlaysTheTipAndRequestsAnotherEachTime) {
    Seconds(0.6);
    // The one failure is that of the start-up load.
    EXPECT_THAT(loaded->values, ElementsAre(false));
    const test::LogCapture log;
    for (int request = 1; request <= 2; ++request) {
        SCOPED_TRACE(request);
        sdk->ShowAd(EAdType::RewardVideo, ERewardType::Resurrection);
        EXPECT_EQ(Ad(), nullptr);
        Seconds(0.2);
        // The tip is nearly at full height 0.2 s after the request and flat again 2.5 s later, so
        // the second round starts from the same state.
        EXPECT_GT(TipHeight(), 0.9f);
        Seconds(2.5);
        EXPECT_NEAR(TipHeight(), 0.f, 1e-3f);
    }
    int reloads = 0;
    for (const std::string& line : log.lines()) {
        // The comparison adds 1 for a line that contains the text and 0 otherwise.
        reloads += line.find("广告没准备好，重新加载") != std::string::npos;
    }
    EXPECT_EQ(reloads, 2);
    // Three failed loads: the one at start-up and one for each of the two requests.
    EXPECT_THAT(loaded->values, ElementsAre(false, false, false));
    EXPECT_THAT(first->heard, IsEmpty());
    EXPECT_FALSE(sdk->rewardAdLoaded);
}

TEST_F(NoFillTest, AnAdThatNeverLoadedLeavesTimeRunning) {
    Seconds(0.6);
    for (const EAdType format : {EAdType::RewardVideo, EAdType::Interstitial}) {
        SCOPED_TRACE(static_cast<int>(format));
        sdk->ShowAd(format, ERewardType::Resurrection);
        Frames(2);
        EXPECT_EQ(Ad(), nullptr);
        // Time may stop only for an ad that really shows; with none to close, nothing would start
        // it again.
        EXPECT_EQ(engine::Time::timeScale(), 1.f);
        Seconds(2.5);  // the tip is done
    }
}

TEST_F(NoFillTest, AFailedInterstitialIsAskedForAgain) {
    Seconds(0.6);
    // Opened after the start-up load has failed, so that failure is not counted below.
    const test::LogCapture log;
    for (int request = 1; request <= 2; ++request) {
        sdk->ShowInterstitialAd();
        // Longer than the 0.5 s load, so each new load has failed and been logged before the next
        // request.
        Seconds(0.6);
    }
    int loads = 0;
    for (const std::string& line : log.lines()) {
        loads += line.find("interstitial: Developer callback onAdLoadFail") != std::string::npos;
    }
    EXPECT_EQ(loads, 2) << "one new load after each failed show";
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

// Every show fails.
class ShowFailureTest : public AdFacadeTest {
protected:
    // Loading still works here, so a request gets as far as the show and fails there.
    ShowFailureTest()
        : AdFacadeTest([] {
              platform::AdSettings settings = QuickAds();
              settings.forcedFailure = platform::AdForcedFailure::Show;
              return settings;
          }()) {}
};

TEST_F(ShowFailureTest, AFailedShowPaysNothingAndTheNextRequestTriesAgain) {
    Seconds(0.6);
    const test::LogCapture log;
    for (int request = 1; request <= 2; ++request) {
        sdk->ShowAd(EAdType::RewardVideo, ERewardType::OfflineReward);
        Seconds(0.5);
    }
    int shows = 0;
    for (const std::string& line : log.lines()) {
        shows += line.find("Developer show video....") != std::string::npos;
    }
    // A failed show must not count as an ad on screen, or the second request would be refused and
    // only one show logged.
    EXPECT_EQ(shows, 2);
    EXPECT_THAT(LogText(log), HasSubstr("--msg:forced show failure"));
    EXPECT_EQ(Ad(), nullptr);
    // The tip stays flat, as it belongs to an ad that is not loaded and this one was.
    EXPECT_NEAR(TipHeight(), 0.f, 1e-3f);
    Seconds(3);
    EXPECT_THAT(first->heard, IsEmpty());
}

TEST_F(ShowFailureTest, AFailedShowGivesBackTheScaleItFound) {
    Seconds(0.6);
    // Gets an interstitial loaded first, so that in the loop its show fails and not its load.
    ads->inter().LoadInterstitialAd();
    Seconds(0.6);
    for (const EAdType format : {EAdType::RewardVideo, EAdType::Interstitial}) {
        // Starting from 0 as well shows that the old scale is put back, not simply set to 1.
        for (const float scale : {1.f, 0.f}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(format) << " at " << scale);
            engine::Time::SetTimeScale(scale);
            bool ran = false;
            sdk->ShowAd(format, ERewardType::OfflineReward);
            // Work queued behind an ad that fails has to run too; it would otherwise wait for a
            // close that never comes.
            SDKManager::AfterFullScreenAds([&ran] { ran = true; });
            Frames(2);
            EXPECT_EQ(Ad(), nullptr);
            EXPECT_EQ(engine::Time::timeScale(), scale);
            EXPECT_TRUE(ran);
        }
    }
}

// The close button shows a second into a five-second video.
class EarlyCloseTest : public AdFacadeTest {
protected:
    EarlyCloseTest()
        : AdFacadeTest([] {
              platform::AdSettings settings = QuickAds();
              settings.videoSeconds = 5.f;
              settings.closeAfterSeconds = 1.f;
              return settings;
          }()) {}
};

TEST_F(EarlyCloseTest, ClosingBeforeTheRewardPaysNothing) {
    Seconds(0.6);
    sdk->ShowAd(EAdType::RewardVideo, ERewardType::GamePowerX2);
    // The limit of 2 s lies well before the video's end at 5 s, so success means the button came
    // early.
    ASSERT_TRUE(UntilClosable(2.0));
    Tap(*Close());
    // Runs past the moment at which the video would have ended, so a reward still pending after
    // the close would be heard.
    Seconds(6);
    EXPECT_EQ(Ad(), nullptr);
    EXPECT_THAT(first->heard, IsEmpty());
    EXPECT_FALSE(ads->isReward);
}

}  // namespace ad_facade_test
}  // namespace game
