#pragma once

#include <array>

namespace game {

// The ids of every sound the game plays; SoundPath maps each to its clip.
struct SoundDefine {
    static constexpr int Bgm = 1;
    static constexpr int Hit = 2;
    static constexpr int GameLevelUp = 3;
    static constexpr int Coin = 4;
    static constexpr int Win = 5;
    static constexpr int Throw = 6;
    static constexpr int ObsHit = 7;
    static constexpr int PopPanel = 201;
    static constexpr int PopSkinPanel = 202;
    static constexpr int Click = 203;
    static constexpr int ChangeSkin = 204;
    static constexpr int UILevelUp = 205;
    static constexpr int ShieldRf = 301;
    static constexpr int DashTitan = 302;

    // What a run can play: hits (Click on enemies and soldiers, ObsHit on obstacles and
    // thrown weapons), the boss's throw, gold, the win and the two skills. Loaded with the road.
    static constexpr std::array<int, 7> Run = {Click, ObsHit,   Throw,    Coin,
                                               Win,   ShieldRf, DashTitan};

    static constexpr std::array<int, 14> All = {
        Bgm,      Hit,          GameLevelUp, Coin,       Win,       Throw,    ObsHit,
        PopPanel, PopSkinPanel, Click,       ChangeSkin, UILevelUp, ShieldRf, DashTitan};
};

}  // namespace game
