/*
 * Serves the program's `new` and `delete` from 4096-byte pages of one reserved address range while
 * an arena is current on the thread, and from the heap otherwise. Each page in use starts with a
 * header naming its owner, so masking a block's address down to the page boundary leads to its
 * arena without a search. Pages pass between the shared Space, under its lock, and the arenas,
 * which carve blocks from their newest page and reuse small freed ones by size. An arena's own
 * fields have no lock. Deleting goes by address alone, since a request made under an arena may
 * still have ended up on the heap.
 */
#include "engine/memory/Arena.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#include "engine/memory/Poisoning.h"

namespace engine {

// Lies in the first bytes of its page, with the data after it (DataOf). It is found by clearing an
// address's low bits, so pages must stay aligned to PAGE.
struct Arena::Page {
    Page* Next;    // in its arena, or in the free pages
    Arena* Owner;  // none while free
    // The owner's hot memory, in every page of it, so that an object's page tells it.
    const std::byte* Hot;
    // Counted from Hot in cache lines, and 0 while Hot is null.
    std::size_t HotLines;
};

namespace {

constexpr std::size_t PAGE = 4096;
constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20;
// Address space only: pages are backed when first touched.
constexpr std::size_t RESERVED = std::size_t{4} << 30;
constexpr std::size_t GRAIN = alignof(std::max_align_t);
// Each arena starts a few lines further into its page than the one before: instances laid out
// alike at the same place in their pages would all fall into the same cache sets.
constexpr std::size_t CACHE_LINE = 64;
// The shift grows by one line per arena and then wraps, so it costs a first page at most 15 * 64 =
// 960 bytes.
constexpr std::size_t COLORS = 16;

// Works for any `to` above zero, not only powers of two: 40 to 16 gives 55 / 16 * 16 = 48. Zero
// stays zero, which is why callers turn an empty request into one byte first.
std::size_t RoundUp(std::size_t value, std::size_t to) { return (value + to - 1) / to * to; }

// The reserved range, asked about at every delete. Arenas are made on the main thread, but
// their memory may be deleted on any, so its bounds are atomics and the pages are locked.
std::atomic<std::uintptr_t> rangeBegin{0};
// While both bounds are 0 no address lies between them, so every pointer counts as heap memory.
std::atomic<std::uintptr_t> rangeEnd{0};

// The pages of the range.
struct Space {
    std::mutex Mutex;
    std::byte* Untouched = nullptr;  // pages from here on were never handed out
    Arena::Page* Free = nullptr;
    std::size_t Color = 0;
    bool Tried = false;
};

Space& TheSpace() {
    static Space* space = new Space;  // never destroyed: memory may be deleted at exit
    return *space;
}

// Reserves the range once, aligned to a huge page and marked for huge pages; without it every
// arena request is the heap's.
void Reserve(Space& space) {
    // Set before the attempt, so a failed mapping is not tried again at each request.
    space.Tried = true;
    // The extra huge page leaves room to round the start up and still have RESERVED bytes inside
    // the mapping.
    void* mapped = ::mmap(nullptr, RESERVED + HUGE_PAGE, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED) return;
    const auto begin = RoundUp(reinterpret_cast<std::uintptr_t>(mapped), HUGE_PAGE);
    ::madvise(reinterpret_cast<void*>(begin), RESERVED, MADV_HUGEPAGE);
    space.Untouched = reinterpret_cast<std::byte*>(begin);
    rangeBegin.store(begin, std::memory_order_release);
    rangeEnd.store(begin + RESERVED, std::memory_order_release);
}

// Takes the lock itself, and the mutex is not recursive, so it must not be called with the lock
// held.
std::size_t NextColor(Space& space) {
    std::lock_guard lock{space.Mutex};
    space.Color = (space.Color + 1) % COLORS;
    return space.Color;
}

// Hands out the page given back last before touching a new one. The header is not reset, so the
// caller must fill in all its fields. Null when the range could not be reserved or is used up.
Arena::Page* TakePage(Space& space) {
    std::lock_guard lock{space.Mutex};
    if (!space.Tried) Reserve(space);
    if (Arena::Page* page = space.Free) {
        space.Free = page->Next;
        return page;
    }
    if (!space.Untouched || reinterpret_cast<std::uintptr_t>(space.Untouched) + PAGE > rangeEnd.load()) return nullptr;
    auto* page = reinterpret_cast<Arena::Page*>(space.Untouched);
    space.Untouched += PAGE;
    return page;
}

// Clearing the owner makes Of answer none for addresses in a free page.
void GivePage(Space& space, Arena::Page* page) {
    std::lock_guard lock{space.Mutex};
    page->Owner = nullptr;
    page->Next = space.Free;
    space.Free = page;
}

std::byte* DataOf(Arena::Page* page) {
    return reinterpret_cast<std::byte*>(page) + RoundUp(sizeof(Arena::Page), GRAIN);
}

}  // namespace

// Takes no lock, as it runs at every delete. Null is never inside the range.
bool Arena::IsArenaMemory(const void* pointer) {
    const auto address = reinterpret_cast<std::uintptr_t>(pointer);
    return address >= rangeBegin.load(std::memory_order_relaxed) && address < rangeEnd.load(std::memory_order_relaxed);
}

// The mask clears the low 12 bits: 0x12345678 leads to the header at 0x12345000. A page never
// handed out still reads as zeros from the mapping, so it has no owner either.
Arena* Arena::Of(const void* pointer) {
    if (!IsArenaMemory(pointer)) return nullptr;
    return reinterpret_cast<const Page*>(reinterpret_cast<std::uintptr_t>(pointer) & ~(PAGE - 1))->Owner;
}

Arena* Arena::Create() {
    Space& space = TheSpace();
    Page* page = TakePage(space);
    if (!page) return nullptr;
    std::byte* data = DataOf(page);
    ARENA_POISON(data, PAGE - RoundUp(sizeof(Page), GRAIN));
    ARENA_UNPOISON(data, RoundUp(sizeof(Arena), GRAIN));
    // The arena is built inside its own first page, so making one needs no other allocation, and
    // it ends with its pages.
    auto* arena = new (data) Arena;
    page->Next = nullptr;
    page->Owner = arena;
    page->Hot = nullptr;
    page->HotLines = 0;
    arena->_pages = page;
    // The bytes skipped for the color stay poisoned and are never handed out.
    arena->_next = data + RoundUp(sizeof(Arena), GRAIN) + NextColor(space) * CACHE_LINE;
    arena->_end = reinterpret_cast<std::byte*>(page) + PAGE;
    arena->_holders = 1;
    return arena;
}

bool Arena::Contains(const void* pointer) const { return Of(pointer) == this; }

// The arena may be gone when this returns, so the caller must not touch it after dropping its
// hold.
void Arena::Release() {
    if (--_holders > 0 || _abandoned) return;
    Space& space = TheSpace();
    // Read before the destructor runs: the arena lies in one of the pages that the loop poisons
    // and gives away.
    Page* page = _pages;
    this->~Arena();
    while (page) {
        // GivePage overwrites Next with the free list's link, so the next page is read first.
        Page* next = page->Next;
        ARENA_POISON(DataOf(page), PAGE - RoundUp(sizeof(Page), GRAIN));
        GivePage(space, page);
        page = next;
    }
}

// The header takes over the hot range of the page before, so objects built after MarkHot find it
// too. What was left at the end of the old page is no longer carved from.
bool Arena::NewPage() {
    Page* page = TakePage(TheSpace());
    if (!page) return false;
    page->Owner = this;
    page->Next = _pages;
    page->Hot = _pages->Hot;
    page->HotLines = _pages->HotLines;
    _pages = page;
    _next = DataOf(page);
    _end = reinterpret_cast<std::byte*>(page) + PAGE;
    ARENA_POISON(_next, static_cast<std::size_t>(_end - _next));
    return true;
}

// Tries the free list of the rounded size first, then carves from the newest page, then from a
// fresh one.
void* Arena::Allocate(std::size_t size, std::size_t alignment) {
    const std::size_t rounded = RoundUp(size ? size : 1, GRAIN);
    // 40 bytes round to 48 and use list 2. Listed blocks are only sure to be aligned to GRAIN, so
    // stricter requests pass them by.
    if (const std::size_t index = rounded / GRAIN - 1; index < LISTED_CLASSES && alignment <= GRAIN && _free[index]) {
        FreeBlock* block = _free[index];
        // The link lies in the freed block itself, so it must be unpoisoned before Next is read.
        ARENA_UNPOISON(block, rounded);
        _free[index] = block->Next;
        _inUse += rounded;
        return block;
    }
    // Adding the alignment allows for the worst padding, so whatever passes here is sure to fit a
    // fresh page.
    if (rounded + alignment > PAGE - RoundUp(sizeof(Page), GRAIN)) return nullptr;
    auto fits = [&] {
        return reinterpret_cast<std::byte*>(RoundUp(reinterpret_cast<std::uintptr_t>(_next), alignment)) + rounded <=
               _end;
    };
    if (!fits() && !NewPage()) return nullptr;
    auto* block = reinterpret_cast<std::byte*>(RoundUp(reinterpret_cast<std::uintptr_t>(_next), alignment));
    _next = block + rounded;
    _inUse += rounded;
    ARENA_UNPOISON(block, rounded);
    return block;
}

// The size must be the one requested, since it alone selects the list and the bytes subtracted.
void Arena::Free(void* pointer, std::size_t size) {
    auto* block = static_cast<std::byte*>(pointer);
    const std::size_t rounded = RoundUp(size ? size : 1, GRAIN);
    // The block carved last is undone by moving _next back, whatever its size, so blocks freed in
    // reverse order unwind one after another.
    if (block + rounded == _next && block >= DataOf(_pages)) {
        _next = block;
    } else if (const std::size_t index = rounded / GRAIN - 1; index < LISTED_CLASSES) {
        auto* freed = reinterpret_cast<FreeBlock*>(block);
        freed->Next = _free[index];
        _free[index] = freed;
    } else {
        // A large block below the top stays counted in _inUse and is lost until the pages go back.
        return;
    }
    // The block is poisoned last, after its link has been written.
    _inUse -= rounded;
    ARENA_POISON(block, rounded);
}

void Arena::MarkHot(const void* begin, const void* end) {
    // More than this would cost the loop more than the waits it saves.
    constexpr std::size_t MOST_HOT_LINES = 48;
    // An empty range leaves the earlier mark in place.
    if (end <= begin) return;
    // Starts at the line holding `begin`. From 0x1030 to 0x10C1, first is 0x1000 and (193 + 63) /
    // 64 gives 4 lines.
    const auto* first = reinterpret_cast<const std::byte*>(reinterpret_cast<std::uintptr_t>(begin) & ~(CACHE_LINE - 1));
    const auto lines =
        static_cast<std::size_t>(static_cast<const std::byte*>(end) - first + CACHE_LINE - 1) / CACHE_LINE;
    for (Page* page = _pages; page; page = page->Next) {
        page->Hot = first;
        page->HotLines = std::min(lines, MOST_HOT_LINES);
    }
}

// Both asked for without temporal locality: read once a frame, these lines would otherwise push
// out of the outer caches what the frame's later stages read again.
void Arena::PrefetchPageOf(const void* object) {
    if (IsArenaMemory(object))
        __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(object) & ~(PAGE - 1)), 0, 0);
}

// Reads the page header, which stalls unless PrefetchPageOf asked for it early enough.
void Arena::PrefetchHot(const void* object, const void*& last) {
    if (!IsArenaMemory(object)) return;
    const auto* page = reinterpret_cast<const Page*>(reinterpret_cast<std::uintptr_t>(object) & ~(PAGE - 1));
    if (!page->Hot || page->Hot == last) return;
    last = page->Hot;
    for (std::size_t line = 0; line < page->HotLines; ++line) __builtin_prefetch(page->Hot + line * CACHE_LINE, 0, 0);
}

Arena* ArenaScope::ForOwner(const void* owner) {
    Arena* arena = detail::currentArena;
    return arena && arena->Contains(owner) ? arena : nullptr;
}

}  // namespace engine

// The program's `new` and `delete`: an arena's while one is current, the heap's otherwise.
namespace {

constexpr std::size_t HEAP_GRAIN = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

// Follows the standard's loop: the new-handler must free memory, replace itself, throw or end the
// program, or the loop goes on. aligned_alloc gets a multiple of the alignment, so 100 bytes at 64
// ask for 128.
void* FromHeap(std::size_t size, std::size_t alignment) {
    for (;;) {
        void* block = alignment > HEAP_GRAIN
                          ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                          : std::malloc(size ? size : 1);
        if (block) return block;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc{};
        handler();
    }
}

// An arena that answers null, for a large request or for want of pages, sends the request to the
// heap.
void* New(std::size_t size, std::size_t alignment) {
    if (engine::Arena* arena = engine::Arena::Current())
        if (void* block = arena->Allocate(size, alignment)) return block;
    return FromHeap(size, alignment);
}

void* NewNoThrow(std::size_t size, std::size_t alignment) noexcept {
    try {
        return New(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

// A size of 0 means unknown: an arena block then stays unused until its pages go back. Null takes
// the heap branch, where free ignores it.
void Delete(void* block, std::size_t size) noexcept {
    if (!engine::Arena::IsArenaMemory(block)) {
        std::free(block);
        return;
    }
    if (engine::Arena* arena = engine::Arena::Of(block); arena && size) arena->Free(block, size);
}

}  // namespace

// All forms are replaced together, so that each block meets a delete that can tell arena memory
// from the heap's.
void* operator new(std::size_t size) { return New(size, HEAP_GRAIN); }
void* operator new[](std::size_t size) { return New(size, HEAP_GRAIN); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return NewNoThrow(size, HEAP_GRAIN); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return NewNoThrow(size, HEAP_GRAIN); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    return New(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return New(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return NewNoThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return NewNoThrow(size, static_cast<std::size_t>(alignment));
}

void operator delete(void* block) noexcept { Delete(block, 0); }
void operator delete[](void* block) noexcept { Delete(block, 0); }
void operator delete(void* block, std::size_t size) noexcept { Delete(block, size); }
void operator delete[](void* block, std::size_t size) noexcept { Delete(block, size); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Delete(block, 0); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Delete(block, 0); }
void operator delete(void* block, std::align_val_t) noexcept { Delete(block, 0); }
void operator delete[](void* block, std::align_val_t) noexcept { Delete(block, 0); }
// The aligned forms pass 0 even where a size is given, so their arena blocks are not reused.
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { Delete(block, 0); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { Delete(block, 0); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { Delete(block, 0); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { Delete(block, 0); }
