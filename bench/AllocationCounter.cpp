/*
 * Puts a counter in front of every malloc, calloc, realloc and aligned allocation shown here, then
 * lets glibc do the work; under AddressSanitizer a hook feeds the same counter. The totals only
 * grow and a free leaves them alone, so a caller reads one before and after its work and takes the
 * difference.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>

namespace {
std::atomic<std::size_t> allocations{0};
// Starts from a constant, so the first touch from inside malloc has no initialiser to run.
thread_local std::size_t threadAllocations = 0;

void Count() {
    // Relaxed is enough: no increment is lost, and the total orders no other memory.
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
}
}  // namespace

std::size_t bench::AllocationCount() { return allocations.load(std::memory_order_relaxed); }
std::size_t bench::ThreadAllocationCount() { return threadAllocations; }

#if defined(__SANITIZE_ADDRESS__)

// The sanitizer's runtime offers it; GCC ships no header that declares it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));

namespace {
void OnMalloc(const volatile void*, std::size_t) { Count(); }
void OnFree(const volatile void*) {}
// The variable exists so that the call runs during static initialisation, before main.
[[maybe_unused]] const int installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
}  // namespace

#else

// glibc's own entry points, under the names the program's calls reach.
extern "C" {
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* block, std::size_t size) noexcept;
void* __libc_memalign(std::size_t alignment, std::size_t size) noexcept;
void __libc_free(void* block) noexcept;

void* malloc(std::size_t size) noexcept {
    Count();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    Count();
    return __libc_calloc(count, size);
}
void* realloc(void* block, std::size_t size) noexcept {
    // Counts once per call, even when the block is resized in place.
    Count();
    return __libc_realloc(block, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    Count();
    return __libc_memalign(alignment, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    Count();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** block, std::size_t alignment, std::size_t size) noexcept {
    Count();
    *block = __libc_memalign(alignment, size);
    // The error is the return value here, not a null pointer.
    return *block ? 0 : ENOMEM;
}
void free(void* block) noexcept { __libc_free(block); }
}

#endif
