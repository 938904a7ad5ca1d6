#pragma once

#include <cstddef>

// Counts the heap allocations of the whole bench program at malloc, so that those made without
// operator new (an exception object, a C library's buffer) count too. Under AddressSanitizer
// the sanitizer's allocation hook counts them.
namespace bench {
std::size_t AllocationCount();
// Those made by the calling thread alone: a frame's own, without the background work's.
std::size_t ThreadAllocationCount();
}
