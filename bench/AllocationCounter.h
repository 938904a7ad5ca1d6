#pragma once

#include <cstddef>

// Counts the heap allocations of the whole bench program (global operator new is replaced).
namespace bench {
std::size_t AllocationCount();
}
