#pragma once

#include "engine/core/Ref.h"
#include "game/ui/BasePanel.h"

namespace engine {
class Text;
}

namespace game {

// The main screen: for now the player's gold and the level label, refreshed on every enter and
// at the end of every gold count ("GamePanelUI").
class GamePanel : public BasePanel {
public:
    engine::Ref<engine::Text> m_Txt_gold;
    engine::Ref<engine::Text> m_Txt_lv;

    void Awake() override;
    void OnDestroy() override;
    void OnEnter() override;

private:
    void RefreshTexts();
};

}  // namespace game
