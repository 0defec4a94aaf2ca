// The fighting unit with the game's own content: making one soldier from its template (the squad
// makes 35 at every scene load), a hit with its flash on an enemy, and a squad volley of three
// bullets from a warm projectile pool while the earlier bullets fly on.
//
// Allocations: operator new is replaced with a counter; "allocs/op" is the number of heap
// allocations per operation once warm (the goal is 0 for the hit and the volley).

#include <filesystem>
#include <stdexcept>
#include <string>
#include "engine/core/SourceTree.h"

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/io/Prefab.h"
#include "engine/io/Resources.h"
#include "engine/platform/Backend.h"
#include "engine/platform/HeadlessBackend.h"
#include "game/GameContent.h"
#include "game/combat/SkillManager.h"
#include "game/core/PoolManager.h"
#include "game/core/SimpleFactory.h"
#include "game/core/SoundSystem.h"
#include "game/flow/GameManager.h"
#include "game/squad/CharacterState.h"
#include "support/MeasureAllocations.h"

namespace {

// The game's content in a scene holding only a pool manager and a (not started) run controller.
class UnitBench {
public:
    UnitBench() {
        engine::Backend::SetCurrent(&backend_);
        std::string error;
        if (!game::SetUpContent(engine::SourceTree() / "content", tables_, &error)) {
            throw std::runtime_error(error);
        }
        game::GameManager::Instance().SetEnabled(false);
        game::Framework::SoundSystem::Instance().OnInit();  // the hit sound plays as in a run
        runtime_.CreateGameObject("PoolManager").AddComponent<game::PoolManager>();
    }
    ~UnitBench() { engine::Backend::SetCurrent(nullptr); }
    UnitBench(const UnitBench&) = delete;
    UnitBench& operator=(const UnitBench&) = delete;

    game::CharacterState& Spawn(const char* path) {
        const engine::Prefab* const prefab = engine::Resources::Load<engine::Prefab>(path);
        if (!prefab) {
            throw std::runtime_error(engine::Resources::lastError());
        }
        return *engine::Instantiate(*prefab).GetComponent<game::CharacterState>();
    }
    void Frame() { runtime_.Frame(engine::HeadlessBackend::kFrameDelta); }
    engine::Runtime& runtime() { return runtime_; }

private:
    engine::HeadlessBackend backend_;
    engine::Runtime runtime_;
    game::Tables tables_;
};

void BM_SoldierFromTemplate(benchmark::State& state) {
    UnitBench scene;
    const std::size_t emptyScene = scene.runtime().objectCount();
    scene.runtime().DestroyImmediate(&scene.Spawn("Squad/Soldier").gameObject());
    for (auto _ : state) {
        game::CharacterState& unit = scene.Spawn("Squad/Soldier");
        state.PauseTiming();
        state.counters["objects"] = static_cast<double>(scene.runtime().objectCount() - emptyScene);
        scene.runtime().DestroyImmediate(&unit.gameObject());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SoldierFromTemplate)->Unit(benchmark::kMicrosecond);

void BM_HitOnAnEnemyWithItsFlash(benchmark::State& state) {
    UnitBench scene;
    game::CharacterState& enemy = scene.Spawn("Squad/Soldier");
    enemy.isPlayerTeam = false;
    enemy.characterData.ChangeHp(1 << 30);
    game::GameManager::Instance().GameState = game::GameState::gameRunning;
    bench::MeasureAllocations(
        state,
        [&] {
            enemy.Hit(1, 2, false);
            scene.Frame();
        },
        120);
}
BENCHMARK(BM_HitOnAnEnemyWithItsFlash);

void BM_SquadVolleyOfThree(benchmark::State& state) {
    UnitBench scene;
    game::SimpleFactory::PoolWarm();
    game::CharacterState& soldier = scene.Spawn("Squad/Soldier");
    scene.Frame();
    game::SkillManager::Instance().multiShootSkill.count = 2;
    engine::Transform* const muzzle = soldier.transform().Find("Model/Figure/Hand/ShootPoint");
    int frame = 0;
    bench::MeasureAllocations(
        state,
        [&] {
            // One volley every sixth frame, about the attack cadence at the start of a run.
            if (frame++ % 6 == 0) {
                soldier.OnCharacterFire(muzzle);
            }
            scene.Frame();
        },
        120);
}
BENCHMARK(BM_SquadVolleyOfThree);

}  // namespace

int main(int argc, char** argv) {
    spdlog::set_level(spdlog::level::off);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
