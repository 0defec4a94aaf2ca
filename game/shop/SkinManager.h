#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/flow/RunParticipants.h"

namespace game {

// Keeps the soldiers' look for the run: the selected skin, the weapon picked up, the attack
// animation trigger and the bullet model name, and turns "WeaponChange", "SkinSelect" and
// "LevelUp" into those and into the weapon damage bonus. One instance for the whole
// application, kept across scene loads.
class SkinManager final : public engine::Component, public SkinsParticipant {
public:
    static constexpr int kNoWeapon = -1;
    static constexpr std::string_view kDefaultBullet = "bullet000";

    // The stable hash of an animation trigger name (32-bit FNV-1a), as an int.
    static constexpr int AnimHash(std::string_view name) {
        std::uint32_t hash = 2166136261u;
        for (const char c : name) {
            hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
        }
        return static_cast<int>(hash);
    }
    // The trigger name behind one of the attack hashes; empty (logged) for any other value.
    static std::string_view TriggerName(int animHash);

    // The scene's instance, or a new object "SkinManager" carrying one.
    static SkinManager& Instance();

    void Awake() override;
    // Listens to "WeaponChange", "SkinSelect" and "LevelUp".
    void Start() override;
    void OnDestroy() override;

    // Back to skin 1, no weapon, the throw attack and the default bullet (every scene load).
    void Init() override;
    // The squad picked up weapon id: attack, weapon damage and attack-speed bonus, then the
    // squad's animations and TotalDmg.
    void ChangeWp(int id);
    // A skin (type, index) was selected; ignored unless owned.
    void ChangeSkinAnim(int type, int index, bool isOwn);
    // curBulletName <- entry index of the current skin's WpBullet; nothing without its row.
    void SetTheBullet(int index);
    // The in-run player level rose: at levels 3 and 6, without a weapon, the skin's next stage.
    void LevelUp();
    // Whether the current attack is the shot (the argument is not read).
    bool IsShoot(bool isPlayer) const;
    // Plays the throw sound when the current attack is the throw.
    void PlayThrowSound() const;

    int curSkinId = 1;
    int curWpId = kNoWeapon;
    std::string curBulletName{kDefaultBullet};
    int arrowAnim = AnimHash("Arrow");
    int shootAnim = AnimHash("Shoot");
    int throwAnim = AnimHash("Throw");
    int curSoldierAtkAnimInt = throwAnim;

private:
    bool listening_ = false;

    inline static engine::Ref<SkinManager> _instance;
};

}  // namespace game
