#pragma once

namespace engine {
class Transform;
}

namespace game {

// What the run controller asks of the run's other long-lived parts (the squad, the road, the
// skills, the enemy registry, the skins). Each is a component of the play scene implementing
// one of these; the controller finds them in the loaded scenes and skips the steps of any part
// that the scene does not hold.
class SquadParticipant {
public:
    virtual ~SquadParticipant() = default;
    virtual void GameWin() = 0;
    virtual void DisableRootMotion() = 0;
    virtual void BossTimeEndSort() = 0;
    virtual void StopRunAnim() = 0;
    virtual void StartRunAnim() = 0;
    virtual void HandleAtkAnim(bool attack) = 0;
    virtual void SetController(bool hasControl) = 0;
    virtual int playerTeamHp() const = 0;
    // The squad's soldier-count label, or null.
    virtual engine::Transform* soldierNumCanvas() = 0;
};

class RoadParticipant {
public:
    virtual ~RoadParticipant() = default;
    // Clears the road builder's boss-time and end-of-road flags.
    virtual void ClearBossTimeAndEnd() = 0;
};

class SkillsParticipant {
public:
    virtual ~SkillsParticipant() = default;
    virtual void ResetLevel() = 0;
    virtual void ResetAll() = 0;
    virtual void ClearBossTimeTrace() = 0;
    virtual int GetKeySkillTotalLv() const = 0;
};

class EnemiesParticipant {
public:
    virtual ~EnemiesParticipant() = default;
    virtual void ClearLiveEnemies() = 0;
    virtual void WarmPools() = 0;
};

class SkinsParticipant {
public:
    virtual ~SkinsParticipant() = default;
    virtual void Init() = 0;
};

}  // namespace game
