#pragma once

#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

namespace bench {

// Runs body `warmRuns` times (pools, tweens and timers reach their steady size), then once per
// benchmark iteration, and reports the heap allocations per iteration as "allocs/op".
template <class Body>
void MeasureAllocations(benchmark::State& state, Body body, int warmRuns) {
    for (int i = 0; i < warmRuns; ++i) {
        body();
    }
    AllocationWindow measured;
    for (auto _ : state) {
        body();
    }
    const long long allocations = measured.Close();
    state.counters["allocs/op"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

}  // namespace bench
