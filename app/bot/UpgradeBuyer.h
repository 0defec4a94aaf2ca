#pragma once

#include <vector>

namespace engine {
class Button;
}  // namespace engine

namespace game {
class GamePanel;
}  // namespace game

namespace app::bot {

// A thrifty player in the lobby: of the upgrades the gold pays for (the soldier one only below
// its ceiling), the cheapest. One who watches advertisements also takes, once the gold pays for
// none, the cheapest upgrade the lobby still offers for a video; each such offer is asked for
// once, so that a video that does not load leaves the upgrade to a later visit.
class UpgradeBuyer {
public:
    explicit UpgradeBuyer(bool byVideo = false) : byVideo_(byVideo) {}

    struct Choice {
        const engine::Button* button = nullptr;  // null: nothing more is worth buying now
        bool byVideo = false;                    // the press opens the upgrade's video
    };
    // The upgrade button to press next.
    Choice Next(const game::GamePanel& lobby) const;
    // The choice's button was pressed: a video it opened is not asked for again.
    void Pressed(const Choice& choice);

private:
    bool byVideo_;
    std::vector<const engine::Button*> videoAsked_;
};

}  // namespace app::bot
