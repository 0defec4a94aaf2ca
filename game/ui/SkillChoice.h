#pragma once

#include <array>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// One offered reward of the pick screens (treasure chest, weapon pick): a skill upgrade, or gold
// where no skill is left.
struct SkillChoice {
    static constexpr int kGold = -1;
    // The homing shot has a single level: it shows one star.
    static constexpr int kHomingShot = 3;
    static constexpr int kGoldAmount = 300;

    using Stars = std::array<engine::Ref<engine::Image>, 5>;

    // Icon ("UI/Skills/<id>", the coin for gold) and name (the weapon row's, "Gold" for gold).
    static void ShowIconAndName(int id, engine::Image* icon, engine::Text* name);
    // Which stars show (one for the homing shot, none for gold, else five) and, for a skill,
    // star i filled when its level is at least i.
    static void ShowStars(int id, const Stars& stars);
    // Takes the choice: 300 gold (stored), or the skill raised once.
    static void Apply(int id);
    // Binds prefix + "1" .. prefix + "5" below root.
    static Stars BindStars(const engine::GameObject& root, const char* prefix);
};

}  // namespace game
