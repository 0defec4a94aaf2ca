#pragma once

#include <string_view>

namespace engine {
class GameObject;
}

namespace game {

// Whether the level layout at this resource path is one the road manager places for a level and
// so must end in both finales: every "LevelRoad/" layout except the endless road's.
bool IsLevelLayout(std::string_view resourcePath);

// Checks a placed level layout against what the road, the squad's probe and the track pieces
// rely on, and logs every fault as an error starting with `path`:
// - a direct child "BossGroup" with a child "BossMid", and a direct child "ObsGroup";
// - exactly one volume tagged "BossTime" (inside BossGroup) and one tagged "ObsTime" (inside
//   ObsGroup), each with an enabled trigger collider;
// - a money wall and obstacle rows (RoadChallenge, with its lanes and wall template) in ObsGroup;
// - every link between a gate and its partner (gate, wall or weapon pickup) goes both ways;
// - weapon pickups carry a WeaponTool and the "Weapon" tag and are named with their weapon id
//   1..6 ("0" allowed for a wall's pickup, which the wall renames when it starts);
// - gates have a known operation with an operand of at least 1 and their panel and label set;
// - every tag is one the game knows.
void CheckLevelLayout(const engine::GameObject& layout, std::string_view path);

}  // namespace game
