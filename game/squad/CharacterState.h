#pragma once

#include <array>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Color.h"
#include "game/core/SoundDefine.h"
#include "game/data/SkillParamData.h"
#include "game/squad/CharacterData.h"

namespace engine {
class Animator;
class GameObject;
class MeshRenderer;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game {

namespace ExcelData {
class Enemy;
}

class CharacterHpUI;
class SkillManager;
class SkinManager;

// The fighting unit of every soldier, enemy and boss: its numbers, the one hit operation, the
// instant death, the hit flash, revival and, for squad members, the volley fired on the attack
// animation's shot frame.
class CharacterState : public engine::Component {
public:
    // Vertical muzzle offsets of the multi-shot volley.
    static constexpr std::array<float, 5> kFirePoints = {0.f, 0.3f, -0.3f, 0.6f, 0.9f};
    static constexpr int kMaxShots = 3;
    static constexpr float kSquadImmunity = 0.1f;
    static constexpr float kHitFlashTime = 0.1f;
    static constexpr float kKnockDistance = 0.1f;
    static constexpr float kKnockTime = 0.1f;
    static constexpr float kKillHideDelay = 1.5f;
    static constexpr float kDeathHideDelay = 2.2f;
    static constexpr float kBossReleaseDelay = 3.3f;
    static constexpr float kBulletSpeed = 10.f;
    static constexpr int kBulletReach = 16;
    static constexpr float kEnemyRaise = 0.492f;
    static constexpr float kBossScale = 6.f;
    static constexpr float kSetupBossScale = 5.f;
    static constexpr int kHitSound = SoundDefine::Click;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // All damage from bullets, skills, enemies and bosses. hideTime has no effect. True when the
    // unit is dead afterwards (false when the hit was ignored by immunity, shield or
    // invincibility).
    virtual bool Hit(int damage, int hideTime, bool isBossHit);
    // Instant death from obstacles, gears, enemy figures and boss stomps.
    void Kill(bool bossHit);
    // One volley from the muzzle (the attack animation's shot event).
    void OnCharacterFire(engine::Transform* firePoint);
    // One bullet from the muzzle's world position + offset, along world +Z.
    void CreateBullet(const SkillParamData& skillParamData, bool isTrace,
                      const engine::Transform& fireObj, const glm::vec3& offset);
    // Makes the unit an enemy (or a boss) from a table row.
    void SetupData(const ExcelData::Enemy& sheetData, bool isBoss, int changeHp);
    void SetupBossData(int changeHp);
    // Squad members only: back to full hit points, shown, running and attacking.
    void Resurrection(bool addTeamHp);
    void ResurrectionPlayer();
    // Remembers the formation position for revival.
    void SaveThePos();
    // Binds the unit to a new model's animator; activeAnim starts running and attacking.
    void ReBindAnim(engine::Animator* animator, bool activeAnim);
    // The squad's fire rate as the attack animations' speed.
    void UpgradeSpeedLv();
    // Colours the body and makes it the colour the hit flash returns to.
    void WearBodyColor(const engine::Color& color);
    // The hit flash (and the knock-back of a non-boss enemy).
    void OnHit(int dmg);
    // Unregisters a dead enemy and counts the kill.
    void OnMonsterDead();

    bool isDie() const { return characterData.CurHp() <= 0; }
    bool PlayerDie() const { return playerDie; }
    void SetPlayerDie(bool value) { playerDie = value; }

    CharacterData characterData;
    engine::Ref<engine::Animator> anim;
    bool isPlayerTeam = false;
    bool playerDie = false;
    engine::Ref<CharacterHpUI> hpUI;
    engine::Ref<engine::Transform> firePoint;
    engine::Ref<engine::MeshRenderer> bodyColor;
    glm::vec3 originScale{1.f};
    engine::Color originColor = engine::Color::White();
    float hitDelay = kHitFlashTime;
    bool isHit = false;
    engine::Ref<engine::Transform> footPoint;
    bool isPlayer = false;
    bool isInvincible = false;
    bool isBoss = false;
    engine::Ref<engine::ParticleSystem> addEff;
    engine::Ref<engine::ParticleSystem> wpEff;
    glm::vec3 originLocalPos{0.f};
    engine::Ref<SkillManager> sM;
    engine::Ref<SkinManager> skM;
    std::array<float, 5> firePoints = kFirePoints;
    engine::Tween tweener;
    // Experience a kill of this unit is worth; a table setup replaces it with the row's value.
    int experience = 0;

protected:
    // The steps after a unit's death from a hit: the boss win check, pooling or hiding later.
    void AfterDeathFromHit();
    // A dead enemy's or boss's animation.
    void PlayEnemyDeath();
    // Returns the enemy to its pool unless it was set up alive again meanwhile.
    void ReleaseIfDead();
    // A negative damage would heal: it is logged and counts as 0.
    int CheckedDamage(int damage) const;
    void SetAnimTrigger(const char* name) const;
    void StartAttackAnim() const;
    // Revival: the pending triggers of the fallen body are dropped and the death pose left.
    void LeaveDeathPose() const;

private:
    // The squad's immunity window and shield; true when they absorb the blow.
    bool SquadAbsorbs(bool startImmunity) const;
    void HideIfDead();
    void LeaderLaidDown(bool hideModel);
    void RestoreFlash();
    void BindAnimEvent();
    void Subscribe();
    void Unsubscribe();

    bool subscribed_ = false;
};

}  // namespace game
