#include "app/web/StorageCopy.h"

#include <utility>

#include <spdlog/spdlog.h>

#include "engine/core/LogText.h"
#include "engine/io/SaveHealth.h"

namespace app {

StorageCopy::StorageCopy(engine::SaveHealth& health, std::function<void()> startCopy)
    : health_(health), startCopy_(std::move(startCopy)) {}

void StorageCopy::Update(const PageState& page, bool filesChanged, Clock::time_point now) {
    // Copies that finished between two frames: the latest one tells where storage stands.
    if (page.finishedCopies != seenCopies_) {
        seenCopies_ = page.finishedCopies;
        Finished(page.lastError, now);
    }
    if (finalAsked_) {
        // The final request keeps the page copying until a copy that began after it has ended.
        if (!page.copying && !finalCopyHeld_) {
            finalCopyHeld_ = page.lastError.empty();
        }
        return;
    }
    if (filesChanged || (retryAt_ && now >= *retryAt_)) {
        retryAt_.reset();
        startCopy_();
    }
}

void StorageCopy::CopyFinal() {
    finalAsked_ = true;
    startCopy_();
}

void StorageCopy::Finished(std::string_view error, Clock::time_point now) {
    const bool ok = error.empty();
    health_.Report(kSource, ok, error);
    if (ok) {
        if (failedCopies_ > 0) {
            spdlog::info("progress copied into the browser's storage after {} failed attempts",
                         failedCopies_);
        }
        failedCopies_ = 0;
        retryAt_.reset();
        return;
    }
    // Only the first failure of a run of them is an error; retries would flood the log.
    if (failedCopies_ == 0) {
        spdlog::error("could not copy progress into the browser's storage: {}; retrying",
                      engine::LogSafe(error));
    } else {
        spdlog::debug("browser storage retry {} failed: {}", failedCopies_, engine::LogSafe(error));
    }
    ++failedCopies_;
    retryAt_ = now + kRetryDelay;
}

}  // namespace app
