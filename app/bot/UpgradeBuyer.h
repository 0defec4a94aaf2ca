#pragma once

namespace engine {
class Button;
}  // namespace engine

namespace game {
class GamePanel;
}  // namespace game

namespace app::bot {

// A thrifty player in the lobby: of the upgrades the gold pays for (the soldier one only below
// its ceiling), the cheapest. Never one that would need an advertisement.
class UpgradeBuyer {
public:
    // The upgrade button to press next, or null when nothing more is worth buying now.
    static const engine::Button* Next(const game::GamePanel& lobby);
};

}  // namespace app::bot
