/*
 * Owns the six skills and drives them during a run. Start loads their records and subscribes to
 * the level-up message; LevelUp then raises the skill with the given id and tells the UI. Update
 * counts down the shield and titan timers while the game is running. The offer methods draw random
 * ids from the skills still below their maximum. The shared array _skillBases gives lookups,
 * totals and resets one fixed order.
 */
#include "game/combat/SkillManager.h"

#include <algorithm>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/core/SceneInstance.h"
#include "game/core/SimpleFactory.h"
#include "game/core/SoundDefine.h"
#include "game/core/SoundSystem.h"
#include "game/flow/GameManager.h"
#include "game/squad/PlayerController.h"

namespace game {

namespace {

constexpr int kKeySkillCap = 3;
constexpr std::string_view kBallCirclePath = "Eff/BallCircle";

// The ids of the skills below their maximum (except `exclude`), in list order.
struct Candidates {
    // Filled from the front; only the first count entries are valid, and six slots are enough for
    // the whole skill array.
    std::array<int, 6> ids{};
    int count = 0;
};

Candidates Open(const std::array<SkillBase*, 6>& skills, int exclude) {
    Candidates open;
    for (const SkillBase* const skill : skills) {
        // isMaxLv() is true without a record, so testing it first also protects the skillData()
        // access after it.
        if (!skill->isMaxLv() && skill->skillData()->tableId != exclude) {
            open.ids[open.count++] = skill->skillData()->tableId;
        }
    }
    return open;
}

int Draw(const Candidates& open) {
    return open.count == 0 ? SkillManager::kNoSkill
                           : open.ids[engine::Random::Range(0, open.count)];
}

}  // namespace

SkillManager& SkillManager::Instance() {
    return FindOrCreateInstance(_instance, "SkillManager");
}

// This order matters to InitSkillLv, which matches its counts to the skills by position.
SkillManager::SkillManager()
    : _skillBases{&ricochetSkill, &multiShootSkill, &traceShootSkill,
                  &shieldSkill,   &dashTitanSkill,  &knockbackSkill} {}

void SkillManager::Awake() {
    if (&Instance() != this) {
        DestroyIfDuplicate(*this, Instance());
    }
}

void SkillManager::Start() {
    if (!ballCircle) {
        ballCircle = engine::Resources::Load<engine::Prefab>(kBallCirclePath);
    }
    // The records are built before the listener is added, so a level-up message finds skills to
    // raise.
    ricochetSkill.Construct();
    multiShootSkill.Construct();
    traceShootSkill.Construct();
    shieldSkill.Construct();
    dashTitanSkill.Construct();
    knockbackSkill.Construct();
    Messenger::AddListener<int>(GameDefine::Listener::PlayerSkillLevelUp, this,
                                &SkillManager::LevelUp);
    listening_ = true;
}

void SkillManager::OnDestroy() {
    // Start may not have run before destruction, so only a listener that was really added is
    // removed.
    if (listening_) {
        Messenger::RemoveListener<int>(GameDefine::Listener::PlayerSkillLevelUp, this,
                                       &SkillManager::LevelUp);
    }
}

void SkillManager::Update() {
    // Both countdowns stand still in any other game state and go on from where they stopped.
    if (GameManager::Instance().GameState != GameState::gameRunning) {
        return;
    }
    StepShield();
    StepTitan();
}

void SkillManager::StepShield() {
    if (shieldSkill.lv() <= 0) {
        return;
    }
    if (shieldSkill.timePass <= 0.f) {
        ResetShieldSkill();
    } else {
        shieldSkill.timePass -= engine::Time::deltaTime();
    }
}

void SkillManager::StepTitan() {
    const SkillData* const titan = dashTitanSkill.skillData();
    if (!titan || titan->lv <= 0) {
        return;
    }
    if (dashTitanSkill.timePass > 0.f) {
        dashTitanSkill.timePass -= engine::Time::deltaTime();
        return;
    }
    // Without this return a zero interval would spawn a titan on each running update.
    if (dashTitanSkill.interval <= 0.f) {
        return;  // no titan row for this level (logged when the level was taken)
    }
    dashTitanSkill.timePass = dashTitanSkill.interval;
    SimpleFactory::SpawnTitan(titan->baseDamage, dashTitanSkill.size, dashTitanSkill.speed,
                              titan->durTime);
}

void SkillManager::LevelUp(int id) {
    if (SkillBase* const skill = Find(id)) {
        skill->LevelUp();
    }
    // Sent after the level has changed, so a listener that asks for it gets the new value. It goes
    // out even when no skill has this id.
    Messenger::Broadcast(GameDefine::Listener::PlayerSkillLevelUpUI, id);
}

int SkillManager::RandomGetTheSkill() const {
    return Draw(Open(_skillBases, kNoSkill));
}

int SkillManager::RandomGetTheSkill(int exclude) const {
    return Draw(Open(_skillBases, exclude));
}

std::vector<int> SkillManager::RandomGetThreeSkill() const {
    constexpr int kChoices = 3;
    Candidates open = Open(_skillBases, kNoSkill);
    std::vector<int> picks;
    picks.reserve(kChoices);
    // Three or fewer open skills need no draw: with ids 1 and 2 open the result is 1, 2, kNoSkill,
    // so callers get three entries either way.
    if (open.count <= kChoices) {
        picks.assign(open.ids.begin(), open.ids.begin() + open.count);
        picks.resize(kChoices, kNoSkill);
        return picks;
    }
    for (int k = 0; k < kChoices; ++k) {
        const int at = engine::Random::Range(0, open.count);
        picks.push_back(open.ids[at]);
        // Closes the gap so no id is picked twice: from 1, 2, 4, 7 with at = 1, the ids 4 and 7
        // move left and 1, 4, 7 remain.
        std::copy(open.ids.begin() + at + 1, open.ids.begin() + open.count, open.ids.begin() + at);
        --open.count;
    }
    return picks;
}

// Skills without a record are passed over, so their ids give null here and level 0 in GetSkillLv.
SkillBase* SkillManager::Find(int id) const {
    for (SkillBase* const skill : _skillBases) {
        if (skill->skillData() && skill->skillData()->tableId == id) {
            return skill;
        }
    }
    return nullptr;
}

int SkillManager::GetSkillLv(int id) const {
    const SkillBase* const skill = Find(id);
    return skill ? skill->lv() : 0;
}

// The level argument is ignored, and an unknown id counts as not at maximum.
bool SkillManager::IsMax(int id, int /*lv*/) const {
    const SkillBase* const skill = Find(id);
    return skill && skill->isMaxLv();
}

int SkillManager::GetSkillTotalLv() const {
    int total = 0;
    for (const SkillBase* const skill : _skillBases) {
        total += skill->lv();
    }
    return total;
}

int SkillManager::GetKeySkillTotalLv() const {
    // Runs from 1 at level 0 to 4 at level 3 and above.
    return std::min(multiShootSkill.lv(), kKeySkillCap) + 1;
}

void SkillManager::ResetLevel() {
    for (SkillBase* const skill : _skillBases) {
        skill->ResetLevel();
    }
}

// Levels stay as they are. With both waits at zero, a levelled shield or titan acts on the next
// running update.
void SkillManager::ResetAll() {
    dashTitanSkill.timePass = 0.f;
    shieldSkill.timePass = 0.f;
    bossTimeTrace = false;
}

void SkillManager::ResetShieldSkill() {
    // The wait restarts before the squad is checked, so running out while a shield is still up, or
    // with no living squad, only begins another wait.
    shieldSkill.timePass = shieldSkill.activeTime;
    PlayerController* const squad = PlayerController::Instance();
    if (!squad || squad->playerTeamHp() <= 0 || squad->shieldVal > 0) {
        return;
    }
    Framework::SoundSystem::Instance().Play(SoundDefine::ShieldRf);
    squad->shieldVal = 1;
    if (squad->shieldObj) {
        squad->shieldObj->SetActive(true);
    }
}

float SkillManager::GetTheShieldCd() const {
    if (shieldSkill.activeTime <= 0.f) {
        return 0.f;
    }
    // The recharged share: with activeTime 10 and timePass 4 it is 0.6.
    return (shieldSkill.activeTime - shieldSkill.timePass) / shieldSkill.activeTime;
}

bool SkillManager::CanTrace() const {
    return traceShootSkill.lv() > 0 && !disableTrace;
}

void SkillManager::InitSkillLv(std::span<const int> counts) {
    const std::size_t n = std::min(counts.size(), _skillBases.size());
    for (std::size_t i = 0; i < n; ++i) {
        const SkillData* const data = _skillBases[i]->skillData();
        const int times = data ? std::clamp(counts[i], 0, data->maxLv) : 0;
        for (int k = 0; k < times; ++k) {
            // Levels are added one by one on top of the current level, so each skill's own LevelUp
            // also refreshes its derived values. The shield therefore grants its fresh charge here
            // too.
            _skillBases[i]->LevelUp();
        }
    }
}

}  // namespace game
