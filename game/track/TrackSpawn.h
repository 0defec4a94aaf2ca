#pragma once

#include <string_view>

#include <glm/vec3.hpp>

namespace engine {
class Collider;
class GameObject;
class Prefab;
class Transform;
}  // namespace engine

namespace game {

// Shared steps of the road pieces: what scrolls with the road, the gate pass effect, the weapon
// templates, and what a contact with a bullet or a squad member does.

// The road everything left behind on it is parented to, so that it scrolls away.
engine::Transform& RoadTransform();

// "Eff/VerticalEmbers" for "+" and "X", "Eff/VerticalEmbers2" for every other sign: from the pool,
// scale 1.5, at `position` on the road, back to the pool after 2 s.
void PlayPassEffect(std::string_view sign, const glm::vec3& position);

// "Weapon/weapon0<id>"; null (logged) when it does not load.
const engine::Prefab* WeaponTemplate(int id);

// Reads the pass effects and every weapon template, so that the first gate passed or weapon
// dropped in a run does not read its file; one that does not load is logged here.
void PreloadTrackTemplates();

// True for the trigger probe of a squad member ("Player" leader or "Soldier" follower).
bool IsSquadProbe(const engine::Collider& other);
// The member whose probe this is dies at once.
void KillSquadMember(const engine::Collider& other);

// Gives the bullet owning this trigger back to its pool (once, however many pieces it touched).
void ReleaseBullet(const engine::Collider& bullet);

}  // namespace game
