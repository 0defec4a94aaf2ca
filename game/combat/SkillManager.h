#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/combat/DashTitanSkill.h"
#include "game/combat/KnockbackSkill.h"
#include "game/combat/MultiShootSkill.h"
#include "game/combat/RicochetSkill.h"
#include "game/combat/ShieldSkill.h"
#include "game/combat/TraceShootSkill.h"
#include "game/flow/RunParticipants.h"

namespace engine {
class Prefab;
}

namespace game {

// Owns the six skills of a run, hands out random upgrades, raises levels on the event
// "PlayerSkillLevelUp" and runs the two timed skills (the shield's recharge and the titan) while
// the run is in gameRunning. One instance for the whole application, kept across scene loads.
class SkillManager final : public engine::Component, public SkillsParticipant {
public:
    static constexpr int kNoSkill = -1;

    // The scene's instance, or a new object "SkillManager" carrying one.
    static SkillManager& Instance();

    SkillManager();
    SkillManager(const SkillManager&) = delete;
    SkillManager& operator=(const SkillManager&) = delete;

    void Awake() override;
    // Builds the skills from the tables and listens for level-ups.
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Raises the skill with that id (1 ricochet, 2 multi-shot, 3 homing, 4 shield, 6 titan,
    // 7 knock-back; any other id raises nothing), then broadcasts "PlayerSkillLevelUpUI" with it.
    void LevelUp(int id);
    // A skill below its maximum, uniformly; kNoSkill when every skill is at its maximum.
    int RandomGetTheSkill() const;
    // The same among the skills whose id is not exclude.
    int RandomGetTheSkill(int exclude) const;
    // Three ids for the weapon pick panel: with at most three skills below their maximum, those in
    // list order padded with kNoSkill; otherwise three distinct ones in the order drawn.
    std::vector<int> RandomGetThreeSkill() const;
    // 0 when no skill has that id.
    int GetSkillLv(int id) const;
    // Whether the skill with that id is at its maximum (lv is not read); false when there is none.
    bool IsMax(int id, int lv) const;
    int GetSkillTotalLv() const;
    // min(multi-shot level, 3) + 1: the skills' share of the squad strength.
    int GetKeySkillTotalLv() const override;
    // Every skill back to level 0.
    void ResetLevel() override;
    // Both timers to 0 and boss-time homing off.
    void ResetAll() override;
    void ClearBossTimeTrace() override { bossTimeTrace = false; }
    // Starts the next shield charge period; gives a charge when the squad lives and has none.
    void ResetShieldSkill();
    // (activeTime - timePass) / activeTime: the elapsed part of the shield's recharge.
    float GetTheShieldCd() const;
    // Homing level above 0 and not disableTrace.
    bool CanTrace() const;
    // Developer aid: raises the skill at each list position counts[i] times.
    void InitSkillLv(std::span<const int> counts);

    const std::array<SkillBase*, 6>& skillBases() const { return _skillBases; }

    DashTitanSkill dashTitanSkill;
    TraceShootSkill traceShootSkill;
    RicochetSkill ricochetSkill;
    MultiShootSkill multiShootSkill;
    KnockbackSkill knockbackSkill;
    ShieldSkill shieldSkill;
    bool disableTrace = false;
    // Every squad shot homes while set (boss time).
    bool bossTimeTrace = false;
    // The throw ball's landing marker; "Eff/BallCircle" unless set.
    const engine::Prefab* ballCircle = nullptr;

private:
    SkillBase* Find(int id) const;
    void StepShield();
    void StepTitan();

    // In the order ricochet, multi-shot, homing, shield, titan, knock-back.
    std::array<SkillBase*, 6> _skillBases;
    bool listening_ = false;

    inline static engine::Ref<SkillManager> _instance;
};

}  // namespace game
