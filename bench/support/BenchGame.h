#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/core/Runtime.h"
#include "game/data/Tables.h"

namespace engine {
class Backend;
}

namespace bench {

// The game on a fresh save in a temporary folder of its own, booted up to its lobby on the given
// level, over whatever backend the benchmark brings (headless, or a window for rendering).
class BenchGame {
public:
    static constexpr float kFrame = 1.f / 60.f;

    BenchGame(engine::Backend& backend, int level, std::uint64_t seed = 1);
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    void Frame() { runtime_->Frame(kFrame); }
    engine::Runtime& runtime() { return *runtime_; }

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::Runtime> runtime_;
    game::Tables tables_;
};

// The busiest fight the game has, on a game booted on level 2: boss time with a full squad of 35
// firing 3 homing bullets a volley, two bosses too tough to fall, boss-fight monsters walking in,
// hit effects and trails, run for a few seconds so that everything is in flight.
void SetUpHeaviestFight(BenchGame& game);
// A shield deep enough that the squad never shrinks; call before each frame of the fight.
void KeepSquadShielded();

}  // namespace bench
