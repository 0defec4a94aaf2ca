#pragma once

#include <cstddef>

namespace bench {

// Every heap allocation the process has made so far. Linking AllocationCounter.cpp replaces the
// global operator new and delete with counting versions.
long long HeapAllocations();

// The counting allocator itself, for libraries with an allocator hook of their own.
void* CountedMalloc(std::size_t size);
void CountedFree(void* memory);

}  // namespace bench
