/*
 * Runs one fighting unit, squad member or enemy, from setup through firing, hits and death to
 * revival. Damage enters through Hit, or through Kill for an outright death; both respect the
 * squad's shield and later hide or release the body by timer. Those timers check again that the
 * unit is still dead, since it may have been revived or reused by then. Firing starts at the
 * animation event, which calls OnCharacterFire with a muzzle. characterData holds the unit's own
 * hit points, while PlayerController keeps the team's.
 */
#include "game/squad/CharacterState.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenCreators.h"
#include "game/combat/BossAi.h"
#include "game/combat/BossTimeEnemyAi.h"
#include "game/combat/EnemyAi.h"
#include "game/combat/EnemyManager.h"
#include "game/combat/SkillManager.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/core/PoolManager.h"
#include "game/core/SimpleFactory.h"
#include "game/core/SoundSystem.h"
#include "game/core/TimerExtensions.h"
#include "game/data/ExcelData/Monster.h"
#include "game/data/GameData.h"
#include "game/flow/GameManager.h"
#include "game/flow/RunRecord.h"
#include "game/progression/QuestType.h"
#include "game/shop/SkinManager.h"
#include "game/squad/CharacterAnimEvent.h"
#include "game/squad/CharacterHpUI.h"
#include "game/squad/PlayerController.h"
#include "game/track/RoadManager.h"

namespace game {

namespace {

// Animation speed added per fire-rate level: level 3 adds 0.6.
constexpr float kSpeedLvStep = 0.2f;
// The fastest shooting animation, 20 shots a second with the 0.6 s clip; fire-rate levels
// beyond it add nothing.
constexpr float kMaxAtkSpeed = 12.f;
constexpr std::string_view kTargetTag = "Enemy";
// Triggers a fallen unit leaves pending: its death state takes none but "Run".
constexpr std::array<const char*, 7> kLingeringTriggers = {"Idle",  "Null", "Throw", "Shoot",
                                                           "Arrow", "Win",  "Die"};

// The first animator at or below `node` on objects that are switched on. Activation flags of the
// children are not settled yet while the parent awakes, so this goes by each object's own flag.
engine::Animator* ShownAnimator(const engine::Transform& node) {
    // A switched-off object ends the search of its whole branch, so a hidden model's animator is
    // not picked.
    if (!node.gameObject().activeSelf()) {
        return nullptr;
    }
    if (auto* const animator = node.gameObject().GetComponent<engine::Animator>()) {
        return animator;
    }
    for (const engine::Transform* const child : node.children()) {
        if (engine::Animator* const found = ShownAnimator(*child)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

void CharacterState::Awake() {
    // Scale and colour are remembered before setup or a hit changes them; later scaling and the
    // end of a flash start from these.
    originScale = transform().localScale();
    if (bodyColor) {
        originColor = bodyColor->GetColor();
    }
    characterData = CharacterData(isPlayerTeam);
    // Must follow the assignment above, which replaces the whole record.
    characterData.exp = experience;
    anim = ShownAnimator(transform());
    if (isPlayerTeam && anim) {
        BindAnimEvent();
    }
    Subscribe();
}

void CharacterState::Start() {
    sM = &SkillManager::Instance();
    skM = &SkinManager::Instance();
    UpgradeSpeedLv();
}

void CharacterState::OnDestroy() {
    Unsubscribe();
}

void CharacterState::Subscribe() {
    // The flag keeps the unit from being registered twice for the message.
    if (!subscribed_) {
        Messenger::AddListener(GameDefine::Listener::ShootSpeed, this,
                               &CharacterState::UpgradeSpeedLv);
        subscribed_ = true;
    }
}

void CharacterState::Unsubscribe() {
    if (subscribed_) {
        Messenger::RemoveListener(GameDefine::Listener::ShootSpeed, this,
                                  &CharacterState::UpgradeSpeedLv);
        subscribed_ = false;
    }
}

void CharacterState::BindAnimEvent() {
    if (!anim) {
        return;
    }
    if (auto* const animEvent = anim->gameObject().GetComponent<CharacterAnimEvent>()) {
        animEvent->Init(*this);
    } else {
        spdlog::error("unit '{}': its model '{}' has no CharacterAnimEvent, it cannot fire",
                      gameObject().name(), anim->gameObject().name());
    }
}

void CharacterState::UpgradeSpeedLv() {
    // An inactive animator is skipped; CharacterAnimEvent::OnEnable calls this again when the
    // model returns.
    if (!isPlayerTeam || !anim || !anim->isActiveAndEnabled()) {
        return;
    }
    const GameManager& gm = GameManager::Instance();
    // Base speeds of 1 and 0.5 with SpeedLv 3 give 1 + 0.5 + 0.6 = 2.1. A sum above 12 is cut to
    // 12.
    anim->SetFloat("AtkSpeed", std::min(gm.playerShootAtkSpeed + gm.playerAtkSpeed +
                                            static_cast<float>(GameData::SpeedLv) * kSpeedLvStep,
                                        kMaxAtkSpeed));
}

void CharacterState::SetAnimTrigger(const char* name) const {
    if (anim) {
        anim->SetTrigger(name);
    }
}

// Call this before setting new triggers, because it clears "Idle", "Shoot" and the others. A unit
// still in "Die" is moved out by Play directly, without waiting for a transition.
void CharacterState::LeaveDeathPose() const {
    if (!anim) {
        return;
    }
    for (const char* const trigger : kLingeringTriggers) {
        anim->ResetTrigger(trigger);
    }
    if (anim->GetCurrentAnimatorStateInfo().IsName("Die")) {
        anim->Play("Idle");
    }
}

void CharacterState::StartAttackAnim() const {
    if (!anim) {
        return;
    }
    const std::string_view trigger =
        SkinManager::TriggerName(SkinManager::Instance().curSoldierAtkAnimInt);
    // An empty name means there is no attack trigger to set.
    if (!trigger.empty()) {
        anim->SetTrigger(trigger);
    }
}

// Tells whether the squad takes no harm from a hit. The immunity time and the shield belong to the
// squad, so a hit on one member affects the protection of all.
bool CharacterState::SquadAbsorbs(bool startImmunity) const {
    PlayerController* const squad = PlayerController::Instance();
    if (!squad) {
        return false;
    }
    if (startImmunity) {
        // During immunity the hit is absorbed without costing a shield point.
        if (squad->invincibleTime > 0.f) {
            return true;
        }
        // Immunity starts before the shield is looked at, so a hit taken by the shield opens it
        // too, and a burst of hits costs one point rather than several.
        squad->invincibleTime = kSquadImmunity;
    }
    if (squad->shieldVal <= 0) {
        return false;
    }
    --squad->shieldVal;
    if (squad->shieldVal <= 0) {
        ShieldSkill& shield = SkillManager::Instance().shieldSkill;
        // With the last point gone, the skill's elapsed time is moved to its full active time and
        // the shield object is hidden, so that both agree with the empty shield.
        shield.timePass = shield.activeTime;
        if (squad->shieldObj) {
            squad->shieldObj->SetActive(false);
        }
    }
    return true;
}

int CharacterState::CheckedDamage(int damage) const {
    // Damage is subtracted from hit points, so a negative value would heal.
    if (damage >= 0) {
        return damage;
    }
    spdlog::error("unit '{}': a hit of {} damage counts as 0", gameObject().name(), damage);
    return 0;
}

// Returns true when the unit is dead after the call, including one that was dead before it.
// Absorbed hits return false.
bool CharacterState::Hit(int damage, int /*hideTime*/, bool isBossHit) {
    damage = CheckedDamage(damage);
    // Dead units and a finished run take no more hits, so a death is not handled twice.
    if (playerDie || isDie() || GameManager::Instance().isGameEnd()) {
        return isDie();
    }
    PlayerController* const squad = isPlayerTeam ? PlayerController::Instance() : nullptr;
    if (isPlayerTeam) {
        if (SquadAbsorbs(true)) {
            return false;
        }
        // A squad member loses at most 1 per ordinary hit: 5 becomes 1, while a boss hit of 5
        // stays 5.
        if (damage > 1 && !isBossHit) {
            damage = 1;
        }
    }
    // This comes after the squad's protection, so a hit on an invincible member can still use up a
    // shield point or start the immunity.
    if (isInvincible) {
        return false;
    }
    if (squad) {
        squad->PlayerHpUpdate(-damage, isBossHit, false);
    }
    characterData.UpdateHp(-damage);
    if (hpUI) {
        hpUI->UpdateHp(&characterData, damage);
    }
    // Only enemies flash and get knocked back.
    if (!isPlayerTeam) {
        OnHit(damage);
    }
    if (!isDie()) {
        return false;
    }
    if (isPlayerTeam) {
        SetAnimTrigger("Die");
        // Only the leader's fall marks the player as dead; other members just drop out.
        if (isPlayer && squad) {
            squad->SetPlayerDie(true);
        }
    } else {
        PlayEnemyDeath();
    }
    AfterDeathFromHit();
    return true;
}

void CharacterState::PlayEnemyDeath() {
    if (isBoss) {
        if (anim) {
            anim->SetBool("BossDie", true);
        }
        // Recorded here because this branch returns before OnMonsterDead, which records the other
        // kills.
        RunRecord::EnemyKilled(true);
        return;
    }
    SetAnimTrigger("Die");
    OnMonsterDead();
}

void CharacterState::AfterDeathFromHit() {
    if (isBoss) {
        GameManager& gm = GameManager::Instance();
        // After a lost run a boss's death neither wins it nor schedules the release.
        if (gm.GameState == GameState::gameOver) {
            return;
        }
        // The run is won only when the manager counts no active boss near this one, so a remaining
        // one keeps the fight going.
        if (EnemyManager::Instance().GetActiveBossNumNear(transform().position()) <= 0) {
            Messenger::Broadcast(GameDefine::Listener::BossDead);
            gm.GameWinHandle();
        }
        TimerExtensions::AttachTimer(*this, kBossReleaseDelay, [this] { ReleaseIfDead(); });
        return;
    }
    // The wait leaves the body in view for its death animation. What follows depends on the role:
    // enemies go back to the pool, members are switched off and the leader is laid down.
    TimerExtensions::AttachTimer(*this, kDeathHideDelay, [this] {
        if (!isPlayerTeam) {
            ReleaseIfDead();
        } else if (!isPlayer) {
            HideIfDead();
        } else {
            const PlayerController* const squad = PlayerController::Instance();
            // The leader's model disappears only while the team still has hit points.
            LeaderLaidDown(squad && squad->playerTeamHp() > 0);
        }
    });
}

void CharacterState::ReleaseIfDead() {
    // A unit revived or set up again before the timer fires has hit points and must stay.
    if (isDie()) {
        PoolManager::ReleaseOrDeactivate(&gameObject());
    }
}

void CharacterState::HideIfDead() {
    if (isDie()) {
        // Switched off rather than released, because Resurrection switches the same object on
        // again.
        gameObject().SetActive(false);
    }
}

void CharacterState::LeaderLaidDown(bool hideModel) {
    playerDie = true;
    // Only the first child, the model, is hidden; the leader's own object stays active.
    // Resurrection shows the child again.
    if (hideModel && isDie() && transform().childCount() > 0) {
        transform().GetChild(0)->gameObject().SetActive(false);
    }
}

// Kills outright, whatever hit points are left. Unlike Hit, it passes by the immunity time and
// isInvincible; only a shield point can stop it for a squad member.
void CharacterState::Kill(bool bossHit) {
    GameManager& gm = GameManager::Instance();
    if (playerDie || isDie() || gm.isGameEnd()) {
        return;
    }
    if (isPlayerTeam) {
        if (SquadAbsorbs(false)) {
            return;
        }
        gm.MoblieShake(engine::HapticType::kSuccess);
        if (PlayerController* const squad = PlayerController::Instance()) {
            // The team loses what this member had left, so it must be read before the record is
            // set to 0: with 3 left, the team loses 3.
            squad->PlayerHpUpdate(-characterData.CurHp(), bossHit, isPlayer);
        }
        characterData.Kill();
    } else {
        characterData.Kill();
        if (hpUI) {
            hpUI->Kill();
        }
        OnMonsterDead();
    }
    SetAnimTrigger("Die");
    TimerExtensions::AttachTimer(*this, kKillHideDelay, [this] {
        if (!isPlayerTeam) {
            ReleaseIfDead();
        } else if (!isPlayer) {
            HideIfDead();
        } else {
            // After a win the leader's model stays visible.
            LeaderLaidDown(GameManager::Instance().GameState != GameState::gameWin);
        }
    });
}

// The bookkeeping of a kill: the unit leaves the enemy list, the run record and the quest count
// it, and its experience goes to the squad.
void CharacterState::OnMonsterDead() {
    EnemyManager& enemies = EnemyManager::Instance();
    enemies.RemoveEnemy(this);
    RunRecord::EnemyKilled(isBoss);
    Messenger::Broadcast(GameDefine::Listener::Quest, QuestType::KillEnemy, 1);
    if (gameObject().GetComponent<BossTimeEnemyAi>()) {
        enemies.RemoveBossTimeEnemy(&gameObject());
    }
    // A unit worth 0 experience leaves the squad's total untouched.
    if (characterData.exp > 0) {
        if (PlayerController* const squad = PlayerController::Instance()) {
            squad->SetPlayerExp(squad->playerExp() + characterData.exp);
        }
    }
}

void CharacterState::OnHit(int /*dmg*/) {
    // While a flash runs, further hits add no knock, sound or longer flash, so rapid fire does not
    // restart them with every bullet.
    if (isHit) {
        return;
    }
    if (!isBoss && !isPlayerTeam) {
        // The move is relative, so an unfinished one is stopped before the next is added.
        tweener.Kill();
        tweener = engine::DoLocalMoveZ(transform(), kKnockDistance, kKnockTime)
                      .SetRelative()
                      .SetLink(*this);
    }
    if (bodyColor) {
        bodyColor->SetColor(engine::Color::White());
    }
    isHit = true;
    hitDelay = kHitFlashTime;
    Framework::SoundSystem::Instance().Play(kHitSound);
}

void CharacterState::WearBodyColor(const engine::Color& color) {
    originColor = color;
    // During a flash the colour is only remembered; RestoreFlash puts it on afterwards.
    if (bodyColor && !isHit) {
        bodyColor->SetColor(color);
    }
}

void CharacterState::RestoreFlash() {
    if (bodyColor) {
        bodyColor->SetColor(originColor);
    }
    isHit = false;
}

void CharacterState::Update() {
    if (!isHit) {
        return;
    }
    hitDelay -= engine::Time::deltaTime();
    // The flash ends in the first frame that uses up its time, and the unit can then react to hits
    // again.
    if (hitDelay <= 0.f) {
        hitDelay = 0.f;
        RestoreFlash();
    }
}

void CharacterState::FixedUpdate() {
    // Only fallen members other than the leader drift, and they stop during boss time.
    if (!isPlayerTeam || isPlayer || !isDie() || RoadManager::Instance().bossTime) {
        return;
    }
    // A fallen member slides backward at the run speed: speed 10 with a 0.02 s tick moves it 0.2
    // units.
    const float step =
        static_cast<float>(GameManager::Instance().fowardSpeed) * engine::Time::fixedDeltaTime();
    transform().Translate(-transform().forward() * step);
}

void CharacterState::OnCharacterFire(engine::Transform* fireObj) {
    int count = 0;
    int ricochet = 0;
    int knockback = 0;
    int hitTimes = 0;
    bool trace = false;
    if (isPlayerTeam) {
        const SkillManager& skills = SkillManager::Instance();
        // The skill counts extra shots: a count of 2 fires 3 bullets.
        count = skills.multiShootSkill.count + 1;
        ricochet = skills.ricochetSkill.hitTimes;
        knockback = skills.knockbackSkill.knockbackNum;
        hitTimes = 1;
        trace = skills.traceShootSkill.lv() > 0 || skills.bossTimeTrace;
    }
    if (!fireObj) {
        return;
    }
    // The cap also bounds the index into firePoints in the loop below.
    const int shots = std::min(count, kMaxShots);
    SkillParamData param;
    param.hitTimes = hitTimes;
    param.count = shots;
    param.ricochetNum = ricochet;
    param.knockbackNum = knockback;
    // A unit outside the squad keeps a count of 0 and fires one bullet straight from the muzzle.
    if (shots == 0) {
        CreateBullet(param, trace, *fireObj, glm::vec3(0.f));
        return;
    }
    // The bullets of a volley leave at the same moment, each at its own height offset.
    for (int i = 0; i < shots; ++i) {
        CreateBullet(param, trace, *fireObj,
                     glm::vec3(0.f, firePoints[static_cast<std::size_t>(i)], 0.f));
    }
}

void CharacterState::CreateBullet(const SkillParamData& skillParamData, bool isTrace,
                                  const engine::Transform& fireObj, const glm::vec3& offset) {
    const GameManager& gm = GameManager::Instance();
    // The multiplier covers the skin and power part but not WpDmg: WpDmg 5, powerX2 2, skinDmg 3
    // and PowerLv 4 give 5 + 2 * (3 + 8 + 1) = 29.
    const int damage = GameData::WpDmg + gm.powerX2 * (gm.skinDmg + 2 * GameData::PowerLv + 1);
    const glm::vec3 start = fireObj.position() + offset;
    // Shots start along world +Z, whichever way the muzzle faces.
    const glm::vec3 dir(0.f, 0.f, 1.f);
    if (isTrace) {
        SimpleFactory::SpawnTraceBullet(kBulletSpeed, start, dir, kBulletReach, damage, kTargetTag,
                                        skillParamData, nullptr);
    } else {
        SimpleFactory::SpawnBullet(kBulletSpeed, start, dir, kBulletReach, damage, kTargetTag,
                                   skillParamData, 0.f);
    }
}

void CharacterState::SetupData(const ExcelData::Enemy& sheetData, bool boss, int changeHp) {
    characterData.SetupData(sheetData, changeHp);
    const float size = static_cast<float>(characterData.size);
    if (boss) {
        // A boss of size 6 stands at six times its original scale; size 5 or less gets the fixed
        // boss scale.
        transform().SetLocalScale(characterData.size > 5 ? originScale * size
                                                         : glm::vec3(kBossScale));
        if (auto* const bossAi = gameObject().GetComponent<BossAi>()) {
            bossAi->ResetState();
        }
        return;
    }
    if (characterData.size > 1) {
        glm::vec3 local = transform().localPosition();
        local.y += kEnemyRaise;
        transform().SetLocalPosition(local);
        // The size multiplies the scale saved in Awake, not the current one, so a reused unit does
        // not grow with every setup.
        transform().SetLocalScale(originScale * size);
    }
    if (auto* const enemyAi = gameObject().GetComponent<EnemyAi>()) {
        enemyAi->ResetState();
    }
}

// Sets up a boss without a table row, so its scale is fixed instead of coming from a size.
void CharacterState::SetupBossData(int changeHp) {
    characterData.SetupBossData(changeHp);
    transform().SetLocalScale(glm::vec3(kSetupBossScale));
    if (auto* const bossAi = gameObject().GetComponent<BossAi>()) {
        bossAi->ResetState();
    }
}

void CharacterState::Resurrection(bool addTeamHp) {
    if (!isPlayerTeam) {
        return;
    }
    // Adds the maximum to what is left, so a dead unit at 0 returns with full hit points.
    characterData.UpdateHp(characterData.MaxHp());
    if (addTeamHp) {
        if (PlayerController* const squad = PlayerController::Instance()) {
            squad->Resurrection();
        }
    }
    // The leader was hidden by its model and the others by their whole object, so each is brought
    // back the same way.
    if (isPlayer) {
        playerDie = false;
        if (transform().childCount() > 0) {
            transform().GetChild(0)->gameObject().SetActive(true);
        }
        SkillManager::Instance().ResetShieldSkill();
    } else {
        // The object is switched on before the animator calls below, which need an active model.
        gameObject().SetActive(true);
        // Undoes the backward drift of a fallen member; SaveThePos must have stored its place
        // beforehand.
        transform().SetLocalPosition(originLocalPos);
    }
    LeaveDeathPose();
    // In boss time the unit attacks without the running animation.
    if (GameManager::Instance().GameState != GameState::gameBossTime) {
        SetAnimTrigger("Run");
    }
    StartAttackAnim();
}

// Revives the unit's record and pose only: the team's hit points, the shield, the model's
// visibility and the position are left alone.
void CharacterState::ResurrectionPlayer() {
    if (!isPlayerTeam) {
        return;
    }
    characterData.UpdateHp(characterData.MaxHp());
    playerDie = false;
    LeaveDeathPose();
    if (!EnemyManager::Instance().BossActive()) {
        SetAnimTrigger("Run");
    }
    StartAttackAnim();
}

void CharacterState::SaveThePos() {
    originLocalPos = transform().localPosition();
}

void CharacterState::ReBindAnim(engine::Animator* animator, bool activeAnim) {
    // Set first, because binding and the speed update below both work on anim.
    anim = animator;
    BindAnimEvent();
    UpgradeSpeedLv();
    // Without this flag the new model is bound and given its speed, but gets no run or attack
    // trigger.
    if (activeAnim) {
        SetAnimTrigger("Run");
        StartAttackAnim();
        if (addEff) {
            addEff->Play();
        }
    }
}

}  // namespace game
