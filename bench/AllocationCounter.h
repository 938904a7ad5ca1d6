#pragma once

#include <cstddef>

// Counts the heap allocations of the whole bench program (global operator new is replaced).
namespace bench {
std::size_t AllocationCount();
// Those made by the calling thread alone: a frame's own, without the background work's.
std::size_t ThreadAllocationCount();
}
