#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {

namespace {
std::atomic<long long> gAllocations{0};
}  // namespace

long long HeapAllocations() {
    return gAllocations.load(std::memory_order_relaxed);
}

void* CountedMalloc(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

// Kept out of line so the compiler does not pair the replaced operator new with free().
[[gnu::noinline]] void CountedFree(void* memory) {
    std::free(memory);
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
