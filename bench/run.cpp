// The run's two figures.
//
// HeaviestFight: one simulated frame of the busiest fight the game has (see SetUpHeaviestFight):
// level 2's boss arena in boss time, 35 soldiers each firing 3 homing bullets a volley, two
// bosses, boss-fight monsters, hit effects and trails. Heap allocations are counted per frame
// once the fight has run for a while, in all and in the frames that wrote no save.
//
// WholeLevel: the bot plays level 1 from a fresh save headless, from the lobby to its end
// screen; reported as simulated seconds per wall second.

#include <chrono>

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include "app/bot/Bot.h"
#include "engine/platform/HeadlessBackend.h"
#include "game/flow/GameManager.h"
#include "game/squad/PlayerController.h"
#include "support/AllocationCounter.h"
#include "support/BenchGame.h"
#include "support/SavesApart.h"

namespace {

void BM_HeaviestFight(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    engine::HeadlessBackend backend;
    bench::BenchGame game(backend, 2);
    bench::SetUpHeaviestFight(game);
    bench::SavesApart frames(game.runtime().settings());
    bench::AllocationWindow measured;
    for (auto _ : state) {
        bench::KeepSquadShielded();
        frames.Run([&game] { game.Frame(); });
    }
    const long long allocations = measured.Close();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    frames.Report(state);
    state.counters["squad"] = game::PlayerController::Instance()->playerTeamHp();
    state.counters["objects"] = static_cast<double>(game.runtime().objectCount());
    state.counters["in_boss_time"] =
        game::GameManager::Instance().GameState == game::GameState::gameBossTime ? 1 : 0;
}
BENCHMARK(BM_HeaviestFight)->Unit(benchmark::kMicrosecond)->MinTime(3.0);

void BM_WholeLevel(benchmark::State& state) {
    spdlog::set_level(spdlog::level::warn);
    double simulated = 0.0;
    double wall = 0.0;
    int wins = 0;
    for (auto _ : state) {
        engine::HeadlessBackend backend;
        bench::BenchGame game(backend, 1);
        app::bot::Bot bot(1);
        const auto start = std::chrono::steady_clock::now();
        int frames = 0;
        for (; frames < 60 * 300 && !bot.finished(); ++frames) {
            bot.BeforeFrame(game.runtime());
            game.Frame();
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulated += frames * static_cast<double>(bench::BenchGame::kFrame);
        wins += bot.result() == "win" ? 1 : 0;
    }
    state.counters["sim_seconds_per_wall_second"] = wall > 0.0 ? simulated / wall : 0.0;
    state.counters["sim_seconds"] = simulated / static_cast<double>(state.iterations());
    state.counters["wins"] = wins;
}
BENCHMARK(BM_WholeLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
