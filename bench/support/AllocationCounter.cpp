/*
 * Counts heap allocations by replacing the global operator new and delete. The forms of new
 * defined here all end in CountedMalloc, which adds one to a process-wide counter before it calls
 * malloc. An AllocationWindow notes the counter when made and Close returns the difference, so
 * what other threads allocate meanwhile is included. The number of call stacks left to print is
 * also global, so windows open at the same time share it.
 */
#include "support/AllocationCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace bench {

namespace {

std::atomic<long long> gAllocations{0};
// How many more allocations print their call stack; only an open window sets it above zero.
std::atomic<int> gTracesLeft{0};
// The backtrace itself may allocate (the unwinder loads on first use): that one is not traced.
thread_local bool tInTrace = false;

int TraceBudgetFromEnvironment() {
    const char* const text = std::getenv("SQUAD_TRACE_ALLOCS");
    if (!text) {
        return 0;
    }
    const long budget = std::strtol(text, nullptr, 10);
    // Zero, a negative number, text that does not start with a number, and 10'000 or more all
    // leave tracing off.
    return budget > 0 && budget < 10'000 ? static_cast<int>(budget) : 0;
}

void TraceAllocation(std::size_t size) {
    if (tInTrace || gTracesLeft.load(std::memory_order_relaxed) <= 0) {
        return;
    }
    // Several threads can pass the check above together, so the old value decides: with 1 left,
    // two threads get 1 and 0, and only the first prints.
    const int left = gTracesLeft.fetch_sub(1, std::memory_order_relaxed);
    if (left <= 0) {
        return;
    }
    tInTrace = true;
    constexpr int kFrames = 24;
    void* frames[kFrames];
    const int depth = backtrace(frames, kFrames);
    char header[96];
    const int length = std::snprintf(header, sizeof header,
                                     "--- allocation of %zu bytes in the measured loop:\n", size);
    if (length > 0) {
        [[maybe_unused]] const ssize_t written =
            write(STDERR_FILENO, header, static_cast<std::size_t>(length));
    }
    // Writes straight to the descriptor, where backtrace_symbols would malloc its result.
    backtrace_symbols_fd(frames, depth, STDERR_FILENO);
    tInTrace = false;
}

}  // namespace

long long HeapAllocations() {
    return gAllocations.load(std::memory_order_relaxed);
}

void* CountedMalloc(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    TraceAllocation(size);
    // malloc(0) may return null, which operator new would take for a failure and throw.
    return std::malloc(size == 0 ? 1 : size);
}

// Kept out of line so the compiler does not pair the replaced operator new with free().
[[gnu::noinline]] void CountedFree(void* memory) {
    std::free(memory);
}

AllocationWindow::AllocationWindow() : start_(HeapAllocations()) {
    gTracesLeft.store(TraceBudgetFromEnvironment(), std::memory_order_relaxed);
}

AllocationWindow::~AllocationWindow() {
    gTracesLeft.store(0, std::memory_order_relaxed);
}

long long AllocationWindow::Close() {
    gTracesLeft.store(0, std::memory_order_relaxed);
    return HeapAllocations() - start_;
}

}  // namespace bench

void* operator new(std::size_t size) {
    if (void* memory = bench::CountedMalloc(size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return bench::CountedMalloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return bench::CountedMalloc(size);
}
void operator delete(void* memory) noexcept {
    bench::CountedFree(memory);
}
void operator delete[](void* memory) noexcept {
    bench::CountedFree(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    bench::CountedFree(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    bench::CountedFree(memory);
}
