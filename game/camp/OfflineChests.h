#pragma once

#include <array>
#include <map>
#include <vector>

namespace game {

// The hourly chests of the offline timer and what opening one gives.
namespace offline_chests {

inline constexpr int kHours = 12;
inline constexpr int kKinds = 3;  // copper, silver, gold
// The most chests of one kind an hour can produce.
inline constexpr int kMostPerHour = 2;
// The keyed save file's entry: hour 1..12 -> {copper, silver, gold}.
inline constexpr const char* kSaveKey = "TreasureChestDic";

using Counts = std::array<int, kKinds>;
using HourChestDic = std::map<int, std::vector<int>>;

// The chests hour h (1..12) produces for a draw r of 0..99; none for any other hour.
Counts HourChests(int hour, int r);

// The skin pools a chest's fragment comes from: skin 2, one of skins 3..5, one of skins 6..8.
enum class FragPool { Common, Middle, Top };
// The pool a chest of `kind` (0 copper, 1 silver, 2 gold) gives for a draw r of 0..99.
FragPool OpenChest(int kind, int r);

// The dictionary as the panel uses it: entries that are not an hour 1..12 with three counts of
// 0..kMostPerHour are dropped, each with a logged error, and every missing hour gets an empty
// entry. `changed` tells whether anything was dropped or added.
HourChestDic Sanitize(const HourChestDic& stored, bool& changed);

// The sums of the three kinds over every entry.
Counts Totals(const HourChestDic& dic);

// Read from and written to the keyed save file of the current runtime.
HourChestDic Load();
void Save(const HourChestDic& dic);

}  // namespace offline_chests
}  // namespace game
