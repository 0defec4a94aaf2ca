/*
 * Checks who hears a video reward when screens die or subscribe around it. Real components are
 * created in an engine runtime and added to one delegate, and each records the rewards it receives
 * in order. The tests then compare those records after a screen is destroyed between Add and
 * Invoke, and after a handler calls Add while Invoke is still running.
 */
#include "game/services/VideoRewardDelegate.h"

#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace game {
namespace video_reward_delegate_test {

using testing::ElementsAre;
using testing::IsEmpty;

// A screen that writes down what it hears and, once, subscribes a second screen from its
// handler (a reward that opens a new screen).
class Screen : public engine::Component {
public:
    std::vector<ERewardType> heard;
    VideoRewardDelegate* subscribeOnReward = nullptr;
    Screen* toSubscribe = nullptr;

    void OnReward(ERewardType kind) {
        heard.push_back(kind);
        if (subscribeOnReward) {
            subscribeOnReward->Add(toSubscribe, &Screen::OnReward);
            // Cleared after the first reward; otherwise the next one would add the second screen
            // again and it would hear later rewards twice.
            subscribeOnReward = nullptr;
        }
    }
};

class VideoRewardDelegateTest : public testing::Test {
protected:
    Screen& NewScreen() { return *runtime.CreateGameObject("Screen").AddComponent<Screen>(); }

    // Declared before the delegate, so it is destroyed after it: the screens outlive the delegate
    // that refers to them.
    engine::Runtime runtime;
    VideoRewardDelegate rewards;
};

TEST_F(VideoRewardDelegateTest, DestroyedScreensHearNothing) {
    Screen& kept = NewScreen();
    Screen& gone = NewScreen();
    // The doomed screen subscribes first, so its dead handler stands in front of the live one and
    // must not stop the call from reaching it.
    rewards.Add(&gone, &Screen::OnReward);
    rewards.Add(&kept, &Screen::OnReward);
    runtime.DestroyImmediate(&gone.gameObject());
    rewards.Invoke(ERewardType::SkinFrag);
    // Adding forgets the dead handlers; the live ones stay in order.
    Screen& later = NewScreen();
    rewards.Add(&later, &Screen::OnReward);
    rewards.Invoke(ERewardType::TrySkin);
    EXPECT_THAT(kept.heard, ElementsAre(ERewardType::SkinFrag, ERewardType::TrySkin));
    EXPECT_THAT(later.heard, ElementsAre(ERewardType::TrySkin));
}

TEST_F(VideoRewardDelegateTest, AScreenSubscribedDuringARewardHearsTheNextOne) {
    Screen& opener = NewScreen();
    Screen& opened = NewScreen();
    opener.subscribeOnReward = &rewards;
    opener.toSubscribe = &opened;
    rewards.Add(&opener, &Screen::OnReward);
    rewards.Invoke(ERewardType::GameTreasure);
    // The handler added during this Invoke is not part of the round in progress. The delegate must
    // also bear its list growing while it is being walked.
    EXPECT_THAT(opened.heard, IsEmpty());
    rewards.Invoke(ERewardType::TreasureX2);
    // The opener still hears the second reward, so the nested Add did not cost it its own place.
    EXPECT_THAT(opener.heard, ElementsAre(ERewardType::GameTreasure, ERewardType::TreasureX2));
    EXPECT_THAT(opened.heard, ElementsAre(ERewardType::TreasureX2));
}

}  // namespace video_reward_delegate_test
}  // namespace game
