#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>

namespace engine {
class SaveHealth;
}

namespace app {

// The browser's stored files live in memory and the page copies them into IndexedDB, one copy at
// a time. This asks for a copy when a stored file has changed and, after a failed copy, again
// no sooner than kRetryDelay later until one holds, as the stores retry their own writes. Every
// finished copy's outcome goes to the save health under kSource, so the game shows a failure as
// it shows a failed write on the desktop. After the final save one last copy is made, and the
// final save holds only if that copy does.
class StorageCopy {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kRetryDelay = std::chrono::seconds(1);
    static constexpr std::string_view kSource = "IndexedDB";

    // What the page says at a frame.
    struct PageState {
        // How many copies have finished so far.
        int finishedCopies = 0;
        // Whether a copy is under way (a request made meanwhile runs once it ends).
        bool copying = false;
        // The latest finished copy's error; empty when it held.
        std::string_view lastError;
    };

    StorageCopy(engine::SaveHealth& health, std::function<void()> startCopy);

    // Once a frame, with the page's state and whether a stored file changed since the last call.
    void Update(const PageState& page, bool filesChanged, Clock::time_point now);
    // After the final save: one more copy of everything, changed or not; no retry follows it.
    void CopyFinal();
    // Once the final copy has finished (seen by an Update): whether it held.
    std::optional<bool> finalCopyHeld() const { return finalCopyHeld_; }

private:
    void Finished(std::string_view error, Clock::time_point now);

    engine::SaveHealth& health_;
    std::function<void()> startCopy_;
    int seenCopies_ = 0;
    int failedCopies_ = 0;
    std::optional<Clock::time_point> retryAt_;
    bool finalAsked_ = false;
    std::optional<bool> finalCopyHeld_;
};

}  // namespace app
