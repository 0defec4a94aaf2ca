/*
 * Checks how time away from the game is credited: after a suspend and resume, after a window out
 * of focus that kept running, and after a jump of the clock between two frames. The tests move the
 * wall clock apart from the game's frames and then compare the counters in GameData. Those
 * counters outlive a test, so the setup boots the game first and zeroes them last.
 */
#include "app/Lifecycle.h"

#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "engine/core/Runtime.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/platform/Backend.h"
#include "engine/platform/HeadlessBackend.h"
#include "game/GameContent.h"
#include "game/data/GameData.h"
#include "game/flow/ClockTestSupport.h"
#include "game/flow/DateTimeText.h"
#include "game/flow/GameTable.h"
#include "game/ui/UIPanelManager.h"
#include "support/TempDir.h"

namespace app {
namespace lifecycle_test {

using namespace std::chrono;
using game::GameData;

// The real game headless with a clock the test moves, fed app events as a backend delivers them.
class LifecycleTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Backend::SetCurrent(&backend_);
        runtime_ = std::make_unique<engine::Runtime>();
        runtime_->OpenStorage(dir_.path());
        std::string error;
        ASSERT_TRUE(game::SetUpContent(DefaultContentDir(), tables_, &error)) << error;
        ASSERT_TRUE(game::StartGameScenes(*runtime_));
        Frames(120);
        GameData::CampGold = 0;
        GameData::Food = 0;
        GameData::Waste = 0;
        GameData::OnlineTime = 0.f;
    }
    // The scenes go first, while the backend and the tables they were started with still stand.
    void TearDown() override {
        runtime_.reset();
        game::UIPanelManager::ResetForTests();
        game::GameTable::UseTables(nullptr);
        engine::Backend::SetCurrent(nullptr);
    }

    // Frames of 1/60 s, each also 1/60 s on the wall clock.
    void Frames(int count, engine::AppEvents events = {}) {
        for (int i = 0; i < count; ++i) {
            // Events reach only the first frame of a batch, ahead of the game's own step.
            lifecycle_.OnFrame(i == 0 ? events : engine::AppEvents{}, *runtime_);
            runtime_->Frame(engine::HeadlessBackend::kFrameDelta);
            // In whole milliseconds this is 16, so 600 frames move the clock by 9.6 s.
            clock_.Advance(milliseconds{1000 / 60});
        }
    }

    test_support::TempDir dir_;
    game::test::ManualClock clock_{game::test::Utc(2024, 5, 10, 12)};
    engine::HeadlessBackend backend_;
    std::unique_ptr<engine::Runtime> runtime_;
    game::Tables tables_;
    Lifecycle lifecycle_;
};

TEST_F(LifecycleTest, ComingBackFromTheBackgroundCreditsTheTimeAway) {
    Frames(1, {.suspend = true});
    EXPECT_EQ(engine::PlayerPrefs::GetString("LastLoginTime"), game::FormatDateTime(clock_.Now()))
        << "leaving saves the clock";
    clock_.Advance(hours{2});
    Frames(60, {.resume = true});
    // The 61 frames around the gap count about one second themselves, which the tolerance of 1.5
    // allows for.
    EXPECT_NEAR(GameData::OnlineTime, 7200.f, 1.5f);
    // One gold for 5 s and one food for 10 s: 7200 / 5 = 1440 and 7200 / 10 = 720.
    EXPECT_NEAR(GameData::CampGold, 1440, 1);
    EXPECT_NEAR(GameData::Food, 720, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CampGold"), GameData::CampGold);
}

TEST_F(LifecycleTest, AWindowOutOfFocusThatKeptPlayingIsNotPaidTwice) {
    Frames(1, {.suspend = true});
    Frames(600);  // ten seconds of frames while out of focus
    Frames(60, {.resume = true});
    // 1 + 600 + 60 frames at 1/60 s make about 11 s.
    EXPECT_NEAR(GameData::OnlineTime, 11.f, 0.5f) << "only what the frames counted";
    EXPECT_EQ(GameData::CampGold, 0);
}

TEST_F(LifecycleTest, ALaptopThatSleptBetweenTwoFramesIsPaidForTheSleep) {
    Frames(10);
    clock_.Advance(hours{3});
    // No suspend or resume is sent here: the jump of the clock between frames is the only sign of
    // the sleep.
    Frames(1);
    EXPECT_NEAR(GameData::OnlineTime, 10800.f, 1.f);
    EXPECT_EQ(GameData::CampGold, 2160);
    // A day asleep pays no more than the offline cap (4 hours at offline level 0).
    clock_.Advance(hours{24});
    Frames(1);
    // The cap pays 4 * 3600 / 5 = 2880, on top of the 10800 / 5 = 2160 already there.
    EXPECT_EQ(GameData::CampGold, 2160 + 2880);
}

}  // namespace lifecycle_test
}  // namespace app
