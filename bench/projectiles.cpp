// The heaviest projectile load of a run: 600 soldier bullets alive at once, half of them
// straight and half homing, with the game's own bullet templates from warm pools.
//
// BM_BulletsInFlight: 600 bullets fly through an empty road (movement, range, trails, the
// physics proxies); a bullet whose range is spent is fired again at once.
// BM_BulletsIntoEnemies: the same 600 fly into a block of 24 enemies standing across the road
// and a registered boss behind them, so every frame has contacts, hits, knock-backs, bounces and
// homing searches; every bullet that ends is fired again.
//
// Allocations: operator new is replaced with a counter; "allocs/frame" is the number of heap
// allocations per frame once warm (the goal is 0).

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
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/platform/Backend.h"
#include "engine/platform/HeadlessBackend.h"
#include "game/GameContent.h"
#include "game/combat/EnemyManager.h"
#include "game/combat/SkillManager.h"
#include "game/core/PoolManager.h"
#include "game/core/SimpleFactory.h"
#include "game/flow/GameManager.h"
#include "game/squad/CharacterState.h"
#include "support/AllocationCounter.h"

namespace {

constexpr int kPerKind = 300;
constexpr int kWarmFrames = 240;

class ProjectileBench {
public:
    ProjectileBench() {
        engine::Backend::SetCurrent(&backend_);
        std::string error;
        if (!game::SetUpContent(engine::SourceTree() / "content", tables_, &error)) {
            throw std::runtime_error(error);
        }
        game::GameManager::Instance().SetEnabled(false);
        game::GameManager::Instance().GameState = game::GameState::gameRunning;
        runtime_.CreateGameObject("PoolManager").AddComponent<game::PoolManager>();
        game::SimpleFactory::PoolWarm();
        game::EnemyManager::Instance().Warm();
        straight_ = Pool("Bullet");
        homing_ = Pool("TraceBullet");
    }
    ~ProjectileBench() { engine::Backend::SetCurrent(nullptr); }
    ProjectileBench(const ProjectileBench&) = delete;
    ProjectileBench& operator=(const ProjectileBench&) = delete;

    // A unit with a 1 × 2 × 1 body that no bullet can kill.
    game::CharacterState& Unit(const glm::vec3& at, bool boss) {
        engine::GameObject& object = runtime_.CreateGameObject(boss ? "Boss" : "Enemy");
        object.SetTag("Enemy");
        object.SetLayer(engine::Layers::NameToLayer("Enemy"));
        object.transform().SetPosition(at);
        auto* body = object.AddComponent<engine::BoxCollider>();
        body->size = glm::vec3(boss ? 4.f : 1.f, 2.f, 1.f);
        body->center = glm::vec3(0.f, 1.f, 0.f);
        auto* unit = object.AddComponent<game::CharacterState>();
        unit->characterData.ChangeHp(1 << 30);
        unit->footPoint = &object.transform();
        unit->isBoss = boss;
        return *unit;
    }

    // Fires until each pool has kPerKind bullets out, from a row of muzzles across the squad.
    void Refill() {
        const game::SkillParamData shot{.hitTimes = 1, .ricochetNum = 1, .knockbackNum = 1};
        for (int i = straight_->CountUsedItems(); i < kPerKind; ++i) {
            game::SimpleFactory::SpawnBullet(10.f, Muzzle(i), {0.f, 0.f, 1.f}, 16, 1, "Enemy", shot,
                                             0.f);
        }
        for (int i = homing_->CountUsedItems(); i < kPerKind; ++i) {
            game::SimpleFactory::SpawnTraceBullet(10.f, Muzzle(i), {0.f, 0.f, 1.f}, 16, 1, "Enemy",
                                                  shot, nullptr);
        }
    }
    void Frame() {
        runtime_.Frame(engine::HeadlessBackend::kFrameDelta);
        Refill();
    }

private:
    const game::PoolManager::Pool* Pool(const char* path) const {
        return game::PoolManager::Instance()->PoolOf(
            *engine::Resources::Load<engine::Prefab>(path));
    }
    glm::vec3 Muzzle(int i) {
        ++fired_;
        return {-2.5f + 0.2f * static_cast<float>(i % 26), 0.8f,
                0.05f * static_cast<float>(fired_ % 40)};
    }

    engine::HeadlessBackend backend_;
    engine::Runtime runtime_;
    game::Tables tables_;
    const game::PoolManager::Pool* straight_ = nullptr;
    const game::PoolManager::Pool* homing_ = nullptr;
    long long fired_ = 0;
};

void Measure(benchmark::State& state, ProjectileBench& scene) {
    for (int i = 0; i < kWarmFrames; ++i) {
        scene.Frame();
    }
    bench::AllocationWindow measured;
    for (auto _ : state) {
        scene.Frame();
    }
    const long long allocations = measured.Close();
    state.counters["allocs/frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_BulletsInFlight(benchmark::State& state) {
    ProjectileBench scene;
    scene.Refill();
    Measure(state, scene);
}
BENCHMARK(BM_BulletsInFlight)->Unit(benchmark::kMicrosecond);

void BM_BulletsIntoEnemies(benchmark::State& state) {
    ProjectileBench scene;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 8; ++column) {
            scene.Unit({-2.8f + 0.8f * static_cast<float>(column), 0.f,
                        8.f + 1.5f * static_cast<float>(row)},
                       false);
        }
    }
    game::EnemyManager::Instance().AddEnemy(&scene.Unit({0.f, 0.f, 14.f}, true));
    game::SkillManager::Instance().bossTimeTrace = state.range(0) == 1;
    scene.Refill();
    Measure(state, scene);
}
BENCHMARK(BM_BulletsIntoEnemies)
    ->ArgName("bossTimeTrace")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    spdlog::set_level(spdlog::level::off);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
