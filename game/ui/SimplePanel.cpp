/*
 * Shows a titled panel, stops game time while it is open if asked to, and wires its optional close
 * button to Close.
 */
#include "game/ui/SimplePanel.h"

#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UIPanelManager.h"

namespace game {

void SimplePanel::Awake() {
    if (!title.empty() && !m_Txt_title) {
        spdlog::error("SimplePanel \"{}\": no m_Txt_title to show the title \"{}\"",
                      gameObject().name(), title);
    }
    if (engine::Button* const close = m_Btn_close.Get()) {
        close->onClick.AddListener(*this, &SimplePanel::Close);
    }
}

void SimplePanel::OnEnter() {
    BasePanel::OnEnter();
    if (engine::Text* const text = m_Txt_title.Get()) {
        text->SetText(title);
    }
    if (pausesGame) {
        engine::Time::SetTimeScale(0.f);
    }
}

void SimplePanel::OnExit() {
    BasePanel::OnExit();
    if (pausesGame) {
        engine::Time::SetTimeScale(1.f);
    }
}

void SimplePanel::Close() {
    // Plain hiding leaves the panel's place on the stack alone; only the other path goes through
    // ClosePanel.
    if (!backToGamePanel) {
        OnExit();
        return;
    }
    // Closing comes first, so that PushPanel does not find this panel on top and pause it.
    UIPanelManager::ClosePanel(*this);
    UIPanelManager::PushPanel(UIPanelType::GamePanel, UIPanelLayer::Middle_1);
}

}  // namespace game
