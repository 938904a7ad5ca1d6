/*
 * Replaces the global new and delete with counting ones over malloc and free; the counts only
 * grow, so a caller subtracts two readings.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> allocations{0};
thread_local std::size_t threadAllocations = 0;
}

std::size_t bench::AllocationCount() { return allocations.load(std::memory_order_relaxed); }
std::size_t bench::ThreadAllocationCount() { return threadAllocations; }

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
    // malloc(0) may return null, which would look like a failure here, so a size of 0 asks for 1
    // byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc{};
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
