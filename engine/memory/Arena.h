#pragma once

#include <cstddef>

namespace engine {

class Arena;

namespace detail {
// Asked at every `new` and by every scope: inline, so that a task's start pays no call for it.
inline thread_local Arena* currentArena = nullptr;
inline thread_local Arena* instanceArena = nullptr;
}  // namespace detail

// The memory of one template instance: its objects, its components and what their
// constructors allocate, laid out one after the other in pages of its own, so that a frame
// visiting thousands of instances finds each one's memory in a few lines.
//
// While an arena is current on a thread, every `new` of that thread is served from it: it is
// current while a template's objects are built. Their creation hooks run with it only as the
// instance's (InstanceScope), since a hook may hand what it allocates to others; what belongs
// to the instance alone and is made there (a behaviour tree) asks for it. Code that grows
// something shared while an arena is current (the scene's lists, a signal of another object,
// the log) steps outside with an ArenaScope of none, or of the owner's arena.
//
// A small block deleted goes on the arena's list for its size and serves the next request of
// that size, so that the temporaries of building leave few holes. The pages go back all at
// once when the last object built in the arena is gone; they come from one reserved range,
// with huge pages where the system allows them.
class Arena {
public:
    // The arena that serves this thread's `new`, if any.
    static Arena* Current() { return detail::currentArena; }
    // The arena of the instance whose creation hooks run now, if any.
    static Arena* OfInstance() { return detail::instanceArena; }
    // Whether the memory lies in the range arenas are made from.
    static bool IsArenaMemory(const void* pointer);
    // The arena a block of arena memory belongs to; none for other memory.
    static Arena* Of(const void* pointer);

    // A new arena, held by no object yet; Release drops the maker's hold.
    static Arena* Create();

    bool Contains(const void* pointer) const;
    std::size_t BytesInUse() const { return _inUse; }
    int Holders() const { return _holders; }

    // The instance's memory that its frame reads and that its objects cannot be asked for from
    // outside (a behaviour tree: its nodes lie behind a chain of pointers). The update loop asks
    // for it a few components ahead (PrefetchHot); one range per arena, the last one marked.
    void MarkHot(const void* begin, const void* end);
    // Asks for the page header of an object of an arena, and, once that is there, for its
    // instance's hot memory; does nothing for other memory. `last` avoids asking twice in a row.
    static void PrefetchPageOf(const void* object);
    static void PrefetchHot(const void* object, const void*& last);

    // Objects built in the arena hold it; the last release returns its pages.
    void Hold() { ++_holders; }
    void Release();
    // Never returns its pages: memory of a failed build may still be referred to.
    void Abandon() { _abandoned = true; }

    // Serves a request; none when it does not fit a page, which the heap then serves.
    void* Allocate(std::size_t size, std::size_t alignment);
    // Takes a block back for reuse; a large one only when it is the one allocated last.
    void Free(void* pointer, std::size_t size);

    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    // A page of the range: the unit in which arenas take and return memory.
    struct Page;

private:
    Arena() = default;
    ~Arena() = default;
    bool NewPage();

    struct FreeBlock {
        FreeBlock* Next;
    };
    static constexpr std::size_t LISTED_CLASSES = 32;  // blocks of 16 to 512 bytes

    Page* _pages = nullptr;  // the newest first; the first page holds this arena
    FreeBlock* _free[LISTED_CLASSES] = {};
    std::byte* _next = nullptr;
    std::byte* _end = nullptr;
    std::size_t _inUse = 0;
    int _holders = 0;
    bool _abandoned = false;
};

// Makes an arena current (or none) for a scope, and the previous one again after it.
class ArenaScope {
public:
    explicit ArenaScope(Arena* arena) : _previous(detail::currentArena) { detail::currentArena = arena; }
    ~ArenaScope() { detail::currentArena = _previous; }
    ArenaScope(const ArenaScope&) = delete;
    ArenaScope& operator=(const ArenaScope&) = delete;

    // The arena of the object that owns what grows next: that arena when the owner lives in
    // the current one, else none, so that a shared list never grows into an instance's pages.
    static Arena* ForOwner(const void* owner);

private:
    Arena* _previous;
};

// Makes an arena the instance's (or none) for a scope: OfInstance answers it.
class InstanceScope {
public:
    explicit InstanceScope(Arena* arena) : _previous(detail::instanceArena) { detail::instanceArena = arena; }
    ~InstanceScope() { detail::instanceArena = _previous; }
    InstanceScope(const InstanceScope&) = delete;
    InstanceScope& operator=(const InstanceScope&) = delete;

private:
    Arena* _previous;
};

}  // namespace engine
