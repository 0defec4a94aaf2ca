/*
 * Shows the results of a lost run and reloads the active scene. Awake binds the widgets and wires
 * the two buttons; OnEnter marks the game as over, fills in the counts and readies the buttons;
 * either click ends in Leave, whose flag tells the scene loader whether to play again.
 */
#include "game/ui/FailPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/progression/QuestType.h"
#include "game/services/SDKManager.h"
#include "game/ui/EndPanelSupport.h"
#include "game/ui/WidgetBinding.h"

namespace game {

void FailPanel::Awake() {
    const engine::GameObject& root = gameObject();
    m_Img_kill = BindWidget<engine::Image>(root, "m_Img_kill");
    m_Txt_kill = BindWidget<engine::Text>(root, "m_Txt_kill");
    m_Img_gold = BindWidget<engine::Image>(root, "m_Img_gold");
    m_Txt_gold = BindWidget<engine::Text>(root, "m_Txt_gold");
    m_Btn_back = BindWidget<engine::Button>(root, "m_Btn_back");
    m_Btn_restart = BindWidget<engine::Button>(root, "m_Btn_restart");
    if (engine::Button* const back = m_Btn_back.Get()) {
        back->onClick.AddListener(*this, &FailPanel::OnBackClick);
    }
    if (engine::Button* const restart = m_Btn_restart.Get()) {
        restart->onClick.AddListener(*this, &FailPanel::OnRestartClick);
    }
}

void FailPanel::OnEnter() {
    BasePanel::OnEnter();
    SDKManager::Instance().ShowBannerAd(true);
    GameManager& gm = GameManager::Instance();
    gm.isTrySkin = false;
    gm.GameState = GameState::gameOver;
    // A lost run still counts as one played game for the quests.
    Messenger::Broadcast(GameDefine::Listener::Quest, QuestType::PlayAGame, 1);
    if (engine::Text* const gold = m_Txt_gold.Get()) {
        gold->SetText(std::to_string(GameData::LevelGold));
    }
    if (engine::Text* const kill = m_Txt_kill.Get()) {
        kill->SetText(std::to_string(GameData::KillEnemy));
    }
    // Leave disables the button it was pressed with, so both are enabled again each time the panel
    // is entered.
    for (const engine::Ref<engine::Button>& button : {m_Btn_back, m_Btn_restart}) {
        if (engine::Button* const b = button.Get()) {
            b->SetInteractable(true);
        }
    }
    GameData::SaveGold();
    // With TutorialPro at 1 the restart button is hidden; from 2 on it is shown.
    SetShown(m_Btn_restart, GameData::TutorialPro > 1);
}

void FailPanel::OnBackClick() {
    Leave(false);
}

void FailPanel::OnRestartClick() {
    Leave(true);
}

void FailPanel::Leave(bool restart) {
    const engine::Ref<engine::Button>& pressed = restart ? m_Btn_restart : m_Btn_back;
    // The pressed button is disabled before the load is requested, so a second tap cannot request
    // it again.
    if (engine::Button* const button = pressed.Get()) {
        button->SetInteractable(false);
    }
    GameManager::Instance().SceneLoad(ActiveSceneName(), restart);
    OnExit();
}

}  // namespace game
