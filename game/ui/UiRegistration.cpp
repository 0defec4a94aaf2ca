#include "game/ui/UiRegistration.h"

#include "engine/io/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/GamePanel.h"
#include "game/ui/SetCanvasBounds.h"
#include "game/ui/SimplePanel.h"

namespace game {

void RegisterUiComponents(engine::ComponentRegistry& registry) {
    registry.Register<SetCanvasBounds>("SetCanvasBounds").Field("panel", &SetCanvasBounds::panel);
    registry.Register<SimplePanel>("SimplePanel")
        .Field("title", &SimplePanel::title)
        .Field("m_Txt_title", &SimplePanel::m_Txt_title)
        .Field("m_Btn_close", &SimplePanel::m_Btn_close)
        .Field("pausesGame", &SimplePanel::pausesGame)
        .Field("backToGamePanel", &SimplePanel::backToGamePanel);
    registry.Register<GamePanel>("GamePanel")
        .Field("m_Txt_gold", &GamePanel::m_Txt_gold)
        .Field("m_Txt_lv", &GamePanel::m_Txt_lv);
}

}  // namespace game
