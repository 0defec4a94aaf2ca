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
// it shows a failed write on the desktop.
class StorageCopy {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kRetryDelay = std::chrono::seconds(1);
    static constexpr std::string_view kSource = "IndexedDB";

    StorageCopy(engine::SaveHealth& health, std::function<void()> startCopy);

    // Once a frame, with what the page says: how many copies have finished so far and the latest
    // one's error (empty when it held), and whether a stored file changed since the last call.
    void Update(int finishedCopies, std::string_view lastError, bool filesChanged,
                Clock::time_point now);

private:
    void Finished(std::string_view error, Clock::time_point now);

    engine::SaveHealth& health_;
    std::function<void()> startCopy_;
    int seenCopies_ = 0;
    int failedCopies_ = 0;
    std::optional<Clock::time_point> retryAt_;
};

}  // namespace app
