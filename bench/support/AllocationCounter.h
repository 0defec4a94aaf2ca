#pragma once

#include <cstddef>

namespace bench {

// Every heap allocation the process has made so far. Linking AllocationCounter.cpp replaces the
// global operator new and delete with counting versions.
long long HeapAllocations();

// The counting allocator itself, for libraries with an allocator hook of their own.
void* CountedMalloc(std::size_t size);
void CountedFree(void* memory);

// Counts the heap allocations from its making to Close(): a benchmark's measured loop. With the
// environment variable SQUAD_TRACE_ALLOCS=N, the first N allocations made inside one print their
// size and call stack to stderr, to find where a warm frame still allocates.
class AllocationWindow {
public:
    AllocationWindow();
    ~AllocationWindow();
    AllocationWindow(const AllocationWindow&) = delete;
    AllocationWindow& operator=(const AllocationWindow&) = delete;

    // Ends the window and returns the allocations made inside it.
    long long Close();

private:
    long long start_;
};

}  // namespace bench
