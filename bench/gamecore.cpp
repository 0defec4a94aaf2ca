// The game's core services on the hot path: event broadcasts and pool spawns.
//
// Allocations: operator new is replaced with a counter; "allocs/op" is the number of heap
// allocations per operation once warm (the goal is 0 for every case here).

#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/io/Prefab.h"
#include "game/core/GameDefine.h"
#include "game/core/Messenger.h"
#include "game/core/PoolManager.h"
#include "support/MeasureAllocations.h"

namespace {

using Listener = game::GameDefine::Listener;

struct Counter {
    void Hit(int damage) { total += damage; }
    long long total = 0;
};

// Runs body state.iterations() times and reports the heap allocations per run.
void BM_BroadcastNobodyListens(benchmark::State& state) {
    engine::Runtime runtime;
    bench::MeasureAllocations(
        state, [] { game::Messenger::Broadcast(Listener::BossHit, 5); }, 1);
}
BENCHMARK(BM_BroadcastNobodyListens);

void BM_BroadcastToListeners(benchmark::State& state) {
    engine::Runtime runtime;
    std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
    for (Counter& counter : counters) {
        game::Messenger::AddListener<int>(Listener::BossHit, &counter, &Counter::Hit);
    }
    // Other events in the table, as in a running game.
    Counter other;
    for (const std::string_view name : {Listener::WeaponChange, Listener::PlayerSkillLevelUp,
                                        Listener::ObsHpUpdate, Listener::SkinUnlock}) {
        game::Messenger::AddListener<int>(name, &other, &Counter::Hit);
    }
    bench::MeasureAllocations(
        state, [] { game::Messenger::Broadcast(Listener::BossHit, 5); }, 1);
    benchmark::DoNotOptimize(counters.front().total);
}
BENCHMARK(BM_BroadcastToListeners)->Arg(1)->Arg(10)->Arg(35);

void BM_SpawnAndReleaseFromAWarmPool(benchmark::State& state) {
    engine::Runtime runtime;
    auto& manager = *runtime.CreateGameObject("PoolManager").AddComponent<game::PoolManager>();
    std::string error;
    const auto bullet =
        engine::Prefab::FromJson(nlohmann::json{{"name", "Bullet"}}, "Bullet", &error);
    if (!bullet) {
        state.SkipWithError(error.c_str());
        return;
    }
    manager.warmPool(*bullet, 300, false);
    // A run keeps about a third of the bullets in flight.
    std::vector<engine::GameObject*> inFlight;
    inFlight.reserve(100);
    for (int i = 0; i < 100; ++i) {
        inFlight.push_back(game::PoolManager::SpawnObject(bullet.get()));
    }
    std::size_t next = 0;
    bench::MeasureAllocations(
        state,
        [&] {
            game::PoolManager::ReleaseObject(inFlight[next]);
            inFlight[next] = game::PoolManager::SpawnObject(bullet.get(), {0.f, 1.f, 2.f},
                                                            glm::quat(1.f, 0.f, 0.f, 0.f));
            next = (next + 1) % inFlight.size();
        },
        1);
}
BENCHMARK(BM_SpawnAndReleaseFromAWarmPool);

}  // namespace

int main(int argc, char** argv) {
    spdlog::set_level(spdlog::level::off);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
