#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace game {

// Panel identifiers; the member name is also the name of the panel's screen template.
enum class UIPanelType : int {
    JoystickPanel = 0,
    FailPanel = 1,
    WinPanel = 2,
    GamePanel = 3,
    GuidePanel = 4,
    ArmSelectPanel = 5,
    TreasurePanel = 6,
    OptionsPanel = 7,
    ShopPanel = 8,
    ShopPanel2 = 9,
    InfinityFailPanel = 10,
    SkinTryPanel = 11,
    OfflinePanel = 12,
    ResurrectionPanel = 13,
    SkinRewardPanel = 15,
    TutorialPanel = 16,
    SoldierX2Panel = 17,
    TopPanel = 18,
    CampPanel = 19,
    // The developer test panel (developer mode only).
    TestPanel = 20,
};

// Every member with its name, in enum order.
inline constexpr std::array<std::pair<UIPanelType, std::string_view>, 20> kUIPanelTypes{{
    {UIPanelType::JoystickPanel, "JoystickPanel"},
    {UIPanelType::FailPanel, "FailPanel"},
    {UIPanelType::WinPanel, "WinPanel"},
    {UIPanelType::GamePanel, "GamePanel"},
    {UIPanelType::GuidePanel, "GuidePanel"},
    {UIPanelType::ArmSelectPanel, "ArmSelectPanel"},
    {UIPanelType::TreasurePanel, "TreasurePanel"},
    {UIPanelType::OptionsPanel, "OptionsPanel"},
    {UIPanelType::ShopPanel, "ShopPanel"},
    {UIPanelType::ShopPanel2, "ShopPanel2"},
    {UIPanelType::InfinityFailPanel, "InfinityFailPanel"},
    {UIPanelType::SkinTryPanel, "SkinTryPanel"},
    {UIPanelType::OfflinePanel, "OfflinePanel"},
    {UIPanelType::ResurrectionPanel, "ResurrectionPanel"},
    {UIPanelType::SkinRewardPanel, "SkinRewardPanel"},
    {UIPanelType::TutorialPanel, "TutorialPanel"},
    {UIPanelType::SoldierX2Panel, "SoldierX2Panel"},
    {UIPanelType::TopPanel, "TopPanel"},
    {UIPanelType::CampPanel, "CampPanel"},
    {UIPanelType::TestPanel, "TestPanel"},
}};

// The member name; empty for a value that is not a member.
constexpr std::string_view UIPanelTypeName(UIPanelType type) {
    for (const auto& [member, name] : kUIPanelTypes) {
        if (member == type) {
            return name;
        }
    }
    return {};
}

}  // namespace game
