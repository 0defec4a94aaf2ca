#pragma once

#include <benchmark/benchmark.h>

#include "engine/io/StoredSettings.h"
#include "support/AllocationCounter.h"

namespace bench {

// Keeps the frames that wrote the progress to its file apart from the others. The game writes
// a changed save at most twice a second (in the lobby too, as its online time counts up), and a
// write builds a document and a file: an event, not a frame's work. A frame's allocations count
// towards "allocs_per_frame_without_save" only when it wrote no save.
class SavesApart {
public:
    explicit SavesApart(const engine::StoredSettings& settings) : settings_(settings) {}

    // Runs one measured frame (whatever `frame` does) and files its allocations.
    template <class Frame>
    void Run(Frame&& frame) {
        const bool unsaved = settings_.IsDirty();
        const long long before = HeapAllocations();
        frame();
        if (unsaved && !settings_.IsDirty()) {
            ++saves_;
        } else {
            outsideSaves_ += HeapAllocations() - before;
        }
        ++frames_;
    }

    // Reports "allocs_per_frame_without_save" and "saves" beside the loop's own figures.
    void Report(benchmark::State& state) const {
        state.counters["allocs_per_frame_without_save"] =
            frames_ > 0 ? static_cast<double>(outsideSaves_) / static_cast<double>(frames_) : 0.0;
        state.counters["saves"] = static_cast<double>(saves_);
    }

private:
    const engine::StoredSettings& settings_;
    long long frames_ = 0;
    long long saves_ = 0;
    long long outsideSaves_ = 0;
};

}  // namespace bench
