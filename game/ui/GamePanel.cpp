#include "game/ui/GamePanel.h"

#include <string>

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/data/GameData.h"

namespace game {

void GamePanel::Awake() {
    if (!m_Txt_gold || !m_Txt_lv) {
        spdlog::error("GamePanel \"{}\": m_Txt_gold or m_Txt_lv is not bound", gameObject().name());
    }
    Messenger::AddListener(GameDefine::Listener::GamePanelUI, this, &GamePanel::RefreshTexts);
}

void GamePanel::OnDestroy() {
    Messenger::RemoveListener(GameDefine::Listener::GamePanelUI, this, &GamePanel::RefreshTexts);
}

void GamePanel::OnEnter() {
    BasePanel::OnEnter();
    RefreshTexts();
}

void GamePanel::RefreshTexts() {
    if (engine::Text* const gold = m_Txt_gold.Get()) {
        gold->SetText(std::to_string(GameData::Gold()));
    }
    if (engine::Text* const level = m_Txt_lv.Get()) {
        level->SetText("关卡 " + std::to_string(GameData::Level));
    }
}

}  // namespace game
