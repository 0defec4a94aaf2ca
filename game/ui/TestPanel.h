#pragma once

#include "game/ui/BasePanel.h"

namespace game {

// The developer test panel, opened from the lobby's level label in developer mode: opens the
// shop, trial, reward and pick screens, adds gold and skin fragments, resets the tutorial.
class TestPanel : public BasePanel {
public:
    static constexpr int kGold = 10000;
    static constexpr int kFragments = 10;

    void Awake() override;

    static void AddGold();
    // kFragments of every skin but the default one.
    static void AddFragments();
    // The tutorial starts again from its first step, the weapon-pick hint included.
    static void ResetTutorial();
};

}  // namespace game
