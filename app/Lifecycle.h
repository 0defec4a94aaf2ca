#pragma once

#include <optional>

#include "engine/platform/Backend.h"
#include "game/flow/Clock.h"

namespace engine {
class Runtime;
}

namespace app {

// What the game does as the app leaves the foreground and comes back. Leaving (suspend or quit)
// saves the clock's timing keys and every store. Coming back credits the time away that no frame
// counted: a desktop window keeps running frames while it is out of focus, a phone or a sleeping
// laptop runs none. A jump of the wall clock between two frames (a laptop that slept without a
// word to the window) is credited the same way.
class Lifecycle {
public:
    // A gap between two frames longer than this is time away.
    static constexpr double kSleepGapSeconds = 10.0;

    // Called once a frame with the backend's events, before the frame runs.
    void OnFrame(const engine::AppEvents& events, engine::Runtime& runtime);
    // Saves what the game keeps on suspend and quit; true when everything reached storage.
    static bool SaveProgress(engine::Runtime& runtime);

private:
    struct Away {
        game::DateTime since;
        float playedThen;  // the play-time counter then
    };

    std::optional<Away> away_;
    std::optional<game::DateTime> lastFrame_;
};

}  // namespace app
