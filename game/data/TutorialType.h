#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

enum class TutorialType : int {
    None = 0,
    Play = 1,
    ObsHit = 2,
    Magnet = 3,
    Quest = 4,
    PowerUp = 5,
    PowerX2 = 6,
    Treasure = 7,
    Completed = 8,
};

// The member's name ("ObsHit"); empty for a value outside the enumeration.
std::string_view TutorialTypeName(TutorialType type);
std::optional<TutorialType> ParseTutorialType(std::string_view name);

// Text form for row logging.
inline std::string FormatValue(TutorialType type) {
    return std::string(TutorialTypeName(type));
}

}  // namespace game
