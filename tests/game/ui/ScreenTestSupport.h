#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "game/data/GameData.h"
#include "game/flow/PlaySceneFixture.h"
#include "game/services/SDKManager.h"
#include "game/ui/GamePanel.h"

namespace game::test {

// Writes down every reward kind the advertising facade hands out.
class RewardProbe : public engine::Component {
public:
    std::vector<ERewardType> kinds;
    void OnReward(ERewardType type) { kinds.push_back(type); }
};

// Puts the progress record's fields these tests change back as they were.
class RecordRestore {
public:
    ~RecordRestore() {
        GameData::SetGold(gold_);
        GameData::Level = level_;
        GameData::PowerLv = power_;
        GameData::SpeedLv = speed_;
        GameData::SoldierLv = soldier_;
        GameData::SoldierMaxNum = soldierMax_;
        GameData::LevelGold = levelGold_;
        GameData::TutorialPro = tutorial_;
        GameData::curQuestPro = questPro_;
        GameData::curQuestProTotal = questTotal_;
        GameData::curQuestNum = questNum_;
    }

private:
    int gold_ = GameData::Gold();
    int level_ = GameData::Level;
    int power_ = GameData::PowerLv;
    int speed_ = GameData::SpeedLv;
    int soldier_ = GameData::SoldierLv;
    int soldierMax_ = GameData::SoldierMaxNum;
    int levelGold_ = GameData::LevelGold;
    int tutorial_ = GameData::TutorialPro;
    int questPro_ = GameData::curQuestPro;
    int questTotal_ = GameData::curQuestProTotal;
    int questNum_ = GameData::curQuestNum;
};

// The play scene in developer mode (a reward arrives at once, no advertisement shows), with a
// probe on the reward broadcast and a finger that taps widgets through the input.
class ScreenTest : public PlaySceneTest {
protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        manager->isDebug = true;
        engine::GameObject& probeObject = runtime.CreateGameObject("RewardProbe");
        runtime.DontDestroyOnLoad(probeObject);
        probe = probeObject.AddComponent<RewardProbe>();
        SDKManager::Instance().RewardCallback.Add(probe, &RewardProbe::OnReward);
        hud = dynamic_cast<GamePanel*>(UIPanelManager::GetTopPanel());
        ASSERT_NE(hud, nullptr);
    }

    // Presses the widget's centre on one frame and lifts the finger on the next.
    void Tap(const engine::Component* widget) {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->gameObject().activeInHierarchy()) << widget->gameObject().name();
        const auto* rect = widget->gameObject().GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        const auto corners = rect->GetWorldCorners();
        const glm::vec2 centre{(corners[0].x + corners[2].x) * 0.5f,
                               (corners[0].y + corners[2].y) * 0.5f};
        runtime.input().PointerDown(centre);
        Frames(1);
        runtime.input().PointerUp(centre);
        Frames(1);
    }

    // Opens the HUD again, as every screen that returns to it does.
    void EnterHud() { UIPanelManager::PushPanel(UIPanelType::GamePanel, UIPanelLayer::Middle_1); }

    const RecordRestore restore{};
    RewardProbe* probe = nullptr;
    GamePanel* hud = nullptr;
};

}  // namespace game::test
