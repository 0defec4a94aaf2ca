/*
 * Ties the string names used in screen data to C++ component types, and the listed field names to
 * members or setters of those types. RegisterUiComponents fills the registry it is handed and
 * keeps no state of its own. The strings are separate from the C++ identifiers, so renaming a
 * class or member leaves the name in the data as it was, while changing a string breaks templates
 * that still use the old one.
 */
#include "game/ui/UiRegistration.h"

#include "engine/io/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/ui/ArmSelectPanel.h"
#include "game/ui/FailPanel.h"
#include "game/ui/GamePanel.h"
#include "game/ui/HollowMask.h"
#include "game/ui/InfinityFailPanel.h"
#include "game/ui/OptionsPanel.h"
#include "game/ui/PointerSwing.h"
#include "game/ui/ResurrectionPanel.h"
#include "game/ui/SaveFailureNotice.h"
#include "game/ui/SetCanvasBounds.h"
#include "game/ui/SimplePanel.h"
#include "game/ui/SoldierX2Panel.h"
#include "game/ui/TestPanel.h"
#include "game/ui/TutorialPanel.h"
#include "game/ui/WinPanel.h"

namespace game {

void RegisterUiComponents(engine::ComponentRegistry& registry) {
    registry.Register<SetCanvasBounds>("SetCanvasBounds").Field("panel", &SetCanvasBounds::panel);
    registry.Register<SimplePanel>("SimplePanel")
        .Field("title", &SimplePanel::title)
        .Field("m_Txt_title", &SimplePanel::m_Txt_title)
        .Field("m_Btn_close", &SimplePanel::m_Btn_close)
        .Field("pausesGame", &SimplePanel::pausesGame)
        .Field("backToGamePanel", &SimplePanel::backToGamePanel);
    // The main and end screens bind their widgets by object name when they are created.
    registry.Register<GamePanel>("GamePanel");
    // WinPanel::Awake builds the meter's tween from pointerSwing and logs an error when it is
    // empty. This one reference comes from the screen data, while the panel's buttons and labels
    // are found by name.
    registry.Register<WinPanel>("WinPanel").Field("pointerSwing", &WinPanel::pointerSwing);
    registry.Register<FailPanel>("FailPanel");
    registry.Register<ArmSelectPanel>("ArmSelectPanel");
    registry.Register<TestPanel>("TestPanel");
    registry.Register<InfinityFailPanel>("InfinityFailPanel")
        .Field("pointerSwing", &InfinityFailPanel::pointerSwing);
    registry.Register<ResurrectionPanel>("ResurrectionPanel");
    registry.Register<OptionsPanel>("OptionsPanel");
    registry.Register<SoldierX2Panel>("SoldierX2Panel");
    registry.Register<TutorialPanel>("TutorialPanel");
    // The color goes through the setter SetColor, whereas Radius and cornerSprite are bound to the
    // members themselves.
    registry.Register<HollowMask>("HollowMask")
        .Property("color", &HollowMask::SetColor)
        .Field("Radius", &HollowMask::Radius)
        .Field("cornerSprite", &HollowMask::cornerSprite);
    registry.Register<SaveFailureNotice>("SaveFailureNotice")
        .Field("notice", &SaveFailureNotice::notice);
    registry.Register<PointerSwing>("PointerSwing")
        .Field("swingRange", &PointerSwing::swingRange)
        .Field("swingSpeed", &PointerSwing::swingSpeed)
        .Field("isSwingingRight", &PointerSwing::isSwingingRight);
}

}  // namespace game
