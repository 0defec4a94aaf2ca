// The squad controller with the game's own content, a full squad of 35: the after-update step
// with the finger dragging and the coin magnet sweeping 20 road coins, and a gate that doubles or
// halves the squad (showing or hiding 17 followers with their animations).
//
// Allocations: operator new is replaced with a counter; "allocs/op" is the number of heap
// allocations per operation once warm (the goal is 0 for the steering step).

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
#include "engine/io/SceneLoader.h"
#include "engine/platform/Backend.h"
#include "engine/platform/HeadlessBackend.h"
#include "engine/platform/Input.h"
#include "game/GameContent.h"
#include "game/flow/GameManager.h"
#include "game/squad/PlayerController.h"
#include "support/MeasureAllocations.h"

namespace {

// The play scene with its squad (placed here when the scene has none), grown to 35.
class SquadBench {
public:
    SquadBench() {
        engine::Backend::SetCurrent(&backend_);
        std::string error;
        if (!game::SetUpContent(engine::SourceTree() / "content", tables_, &error)) {
            throw std::runtime_error(error);
        }
        runtime_.SetSceneSource(std::make_unique<engine::JsonSceneSource>());
        runtime_.LoadSceneAsync("Lobby");
        Frames(3);
        squad_ = runtime_.FindObjectOfType<game::PlayerController>();
        if (!squad_) {
            const auto* rig = engine::Resources::Load<engine::Prefab>("Squad/Squad");
            if (!rig) {
                throw std::runtime_error(engine::Resources::lastError());
            }
            squad_ = engine::Instantiate(*rig).GetComponent<game::PlayerController>();
            Frames(2);
        }
        squad_->UpdateSoldiersCountNew("+", game::PlayerController::kMaxTeamHp, false, false);
        game::GameManager::Instance().GameState = game::GameState::gameRunning;
    }
    ~SquadBench() { engine::Backend::SetCurrent(nullptr); }
    SquadBench(const SquadBench&) = delete;
    SquadBench& operator=(const SquadBench&) = delete;

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            runtime_.Frame(engine::HeadlessBackend::kFrameDelta);
        }
    }
    engine::Runtime& runtime() { return runtime_; }
    game::PlayerController& squad() { return *squad_; }

private:
    engine::HeadlessBackend backend_;
    engine::Runtime runtime_;
    game::Tables tables_;
    game::PlayerController* squad_ = nullptr;
};

void BM_SteeringAndMagnetStep(benchmark::State& state) {
    SquadBench scene;
    const auto* coin = engine::Resources::Load<engine::Prefab>("Track/Coin");
    if (!coin) {
        state.SkipWithError("no Track/Coin template");
        return;
    }
    for (int i = 0; i < 20; ++i) {
        engine::Instantiate(*coin).transform().SetPosition(
            {static_cast<float>(i % 5) - 2.f, 0.f, 10.f + static_cast<float>(i)});
    }
    game::GameManager::Instance().magnetBuff = true;
    engine::Input& input = scene.runtime().input();
    input.PointerDown({360.f, 400.f});
    game::PlayerController& squad = scene.squad();
    squad.LateUpdate();
    int frame = 0;
    bench::MeasureAllocations(
        state,
        [&] {
            // Sways left and right within the lane limits.
            const float x =
                360.f + static_cast<float>((frame++ % 40) < 20 ? frame % 20 : 20 - frame % 20);
            input.PointerMove({x, 400.f});
            squad.Update();
            squad.LateUpdate();
        },
        120);
}
BENCHMARK(BM_SteeringAndMagnetStep);

void BM_GateDoublingAndHalvingAFullSquad(benchmark::State& state) {
    SquadBench scene;
    game::PlayerController& squad = scene.squad();
    squad.UpdateSoldiersCountNew("÷", 2, false, false);
    bool doubling = true;
    for (auto _ : state) {
        squad.UpdateSoldiersCountNew(doubling ? "X" : "÷", 2, false, false);
        doubling = !doubling;
    }
    state.counters["squad"] = static_cast<double>(squad.playerTeamHp());
}
BENCHMARK(BM_GateDoublingAndHalvingAFullSquad)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    spdlog::set_level(spdlog::level::off);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
