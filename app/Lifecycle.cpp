/*
 * Turns suspend, quit and resume events into saves and time credits. OnFrame carries two
 * wall-clock marks between calls: the start of an absence and the previous frame. An open absence
 * turns the frame-gap check off, so the same time is not credited twice.
 */
#include "app/Lifecycle.h"

#include <chrono>

#include "engine/core/Runtime.h"
#include "game/data/GameData.h"
#include "game/flow/GameClock.h"
#include "game/flow/GameManager.h"

namespace app {
namespace {

double SecondsBetween(game::DateTime from, game::DateTime to) {
    return std::chrono::duration<double>(to - from).count();
}

}  // namespace

bool Lifecycle::SaveProgress(engine::Runtime& runtime) {
    if (const game::GameManager* manager = runtime.FindObjectOfType<game::GameManager>(true)) {
        manager->SaveData();
    }
    // Runs even without a manager; the result reflects this flush alone.
    return runtime.FlushStorage();
}

void Lifecycle::OnFrame(const engine::AppEvents& events, engine::Runtime& runtime) {
    const game::DateTime now = game::Clock::WallNow();
    const bool hasGame = runtime.FindObjectOfType<game::GameManager>(true) != nullptr;
    if (events.suspend || events.quit) {
        SaveProgress(runtime);
        // A repeated suspend, or a quit after it, keeps the first start time.
        if (!away_) {
            away_ = Away{now, game::GameData::OnlineTimeNoReset};
        }
    }
    if (events.resume && away_ && hasGame) {
        const double counted = game::GameData::OnlineTimeNoReset - away_->playedThen;
        // Away 600 s while the counter rose by 40: 560 is credited.
        game::GameClock::CreditAbsence(SecondsBetween(away_->since, now) - counted);
        away_.reset();
    } else if (!away_ && lastFrame_ && hasGame &&
               SecondsBetween(*lastFrame_, now) > kSleepGapSeconds) {
        game::GameClock::CreditAbsence(SecondsBetween(*lastFrame_, now));
    }
    lastFrame_ = now;
}

}  // namespace app
