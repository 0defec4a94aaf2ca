#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace game {

// The containers under the UI canvas that panels are created in; the member name is the name of
// the container object.
enum class UIPanelLayer : int {
    Front = 0,
    Middle_0 = 1,
    Middle_1 = 2,
    Middle_2 = 3,
    Later = 4,
};

inline constexpr std::array<std::pair<UIPanelLayer, std::string_view>, 5> kUIPanelLayers{{
    {UIPanelLayer::Front, "Front"},
    {UIPanelLayer::Middle_0, "Middle_0"},
    {UIPanelLayer::Middle_1, "Middle_1"},
    {UIPanelLayer::Middle_2, "Middle_2"},
    {UIPanelLayer::Later, "Later"},
}};

// The member name; empty for a value that is not a member.
constexpr std::string_view UIPanelLayerName(UIPanelLayer layer) {
    for (const auto& [member, name] : kUIPanelLayers) {
        if (member == layer) {
            return name;
        }
    }
    return {};
}

}  // namespace game
