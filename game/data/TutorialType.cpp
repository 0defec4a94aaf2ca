/*
 * Converts tutorial kinds to their names and back by scanning one shared table, so both directions
 * agree.
 */
#include "game/data/TutorialType.h"

#include <array>
#include <utility>

namespace game {
namespace {

// A new enumerator needs a row here and a larger array size; without the row it has no name and
// cannot be parsed.
constexpr std::array<std::pair<TutorialType, std::string_view>, 9> kNames{{
    {TutorialType::None, "None"},
    {TutorialType::Play, "Play"},
    {TutorialType::ObsHit, "ObsHit"},
    {TutorialType::Magnet, "Magnet"},
    {TutorialType::Quest, "Quest"},
    {TutorialType::PowerUp, "PowerUp"},
    {TutorialType::PowerX2, "PowerX2"},
    {TutorialType::Treasure, "Treasure"},
    {TutorialType::Completed, "Completed"},
}};

}  // namespace

std::string_view TutorialTypeName(TutorialType type) {
    for (const auto& [value, name] : kNames) {
        if (value == type) {
            return name;
        }
    }
    return {};
}

// The match is exact and case-sensitive: "ObsHit" parses, "obshit" gives nullopt.
std::optional<TutorialType> ParseTutorialType(std::string_view name) {
    for (const auto& [value, text] : kNames) {
        if (text == name) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace game
