/*
 * Pins down how ServiceLocator files its services: the key is the type named or deduced at the
 * call, and a failed call throws std::logic_error with an exact message. Each test builds small
 * local types, registers them through a raw pointer or a unique_ptr, and resolves them again. Raw
 * pointers stay the test's own, while a unique_ptr hands over the object's lifetime, which the
 * tests follow through flags and lists written by destructors. Since the registry outlives a test
 * body, whatever those destructors write to must outlive the entry.
 */
#include "Utilities/ServiceLocator.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/ThrownMessage.h"

// The registry is static; it is emptied when each test ends (support/TestMain.cpp).
namespace {

struct IAudio {
    virtual ~IAudio() = default;
};
struct AudioBase {
    virtual ~AudioBase() = default;
};
// Converts implicitly to both bases, so a lookup by base would be easy to expect; the key test
// shows that it fails for each.
struct Audio : AudioBase, IAudio {};

struct IRenderer {
    virtual ~IRenderer() = default;
};
struct Renderer : IRenderer {};

struct Missing {};
struct Settings {};
struct Optional {};
struct Saves {
    // The number tells two objects of the same type, and so of the same key, apart.
    explicit Saves(int id) : Id(id) {}
    int Id;
};

// Reports its own destruction through a reference, so the flag has to live longer than the object,
// wherever ownership has gone.
struct Tracked {
    explicit Tracked(bool& destroyed) : Destroyed(destroyed) {}
    ~Tracked() { Destroyed = true; }
    bool& Destroyed;
};

}  // namespace

namespace outer::inner {
struct Scoped {
    struct Nested {};
};
template <typename T>
struct Generic {};
}  // namespace outer::inner

TEST(ServiceLocator, ResolvesTheObjectRegisteredUnderItsType) {
    Settings settings;
    ServiceLocator::Register(&settings);
    EXPECT_EQ(ServiceLocator::Resolve<Settings>(), &settings);
    // Asking again shows that resolving leaves the entry in place.
    EXPECT_EQ(ServiceLocator::Resolve<Settings>(), &settings);
}

TEST(ServiceLocator, KeyIsTheNamedTypeNotTheObjectsClass) {
    Audio audio;
    // The type is deduced from the pointer, so the entry is filed under Audio alone.
    ServiceLocator::Register(&audio);
    EXPECT_EQ(ThrownMessage<std::logic_error>([] { ServiceLocator::Resolve<AudioBase>(); }),
              "No singleton service of type AudioBase is registered.");
    EXPECT_EQ(ThrownMessage<std::logic_error>([] { ServiceLocator::Resolve<IAudio>(); }),
              "No singleton service of type IAudio is registered.");

    Renderer renderer;
    // Naming the interface converts the pointer before it is filed, so the key is IRenderer and
    // the concrete class stays unknown to the registry.
    ServiceLocator::Register<IRenderer>(&renderer);
    EXPECT_EQ(ServiceLocator::Resolve<IRenderer>(), &renderer);
    EXPECT_EQ(ThrownMessage<std::logic_error>([] { ServiceLocator::Resolve<Renderer>(); }),
              "No singleton service of type Renderer is registered.");
}

TEST(ServiceLocator, ResolvingAnUnregisteredTypeFails) {
    EXPECT_EQ(ThrownMessage<std::logic_error>([] { ServiceLocator::Resolve<Missing>(); }),
              "No singleton service of type Missing is registered.");
}

TEST(ServiceLocator, NoneIsStoredAndResolvedWithoutAnError) {
    // The type must be spelled out, since nothing can be deduced from nullptr.
    ServiceLocator::Register<Optional>(nullptr);
    // A stored null is an answer, unlike a missing entry, which throws; the next check shows that
    // it also occupies the key.
    EXPECT_EQ(ServiceLocator::Resolve<Optional>(), nullptr);
    EXPECT_EQ(ThrownMessage<std::logic_error>([] { ServiceLocator::Register<Optional>(nullptr); }),
              "Service of type Optional is already registered.");
}

TEST(ServiceLocator, SecondRegistrationFailsAndTheFirstStays) {
    Saves first{1};
    Saves second{2};
    ServiceLocator::Register(&first);
    EXPECT_EQ(ThrownMessage<std::logic_error>([&] { ServiceLocator::Register(&second); }),
              "Service of type Saves is already registered.");
    EXPECT_EQ(ServiceLocator::Resolve<Saves>()->Id, 1);
}

TEST(ServiceLocator, MessagesNameTheTypeWithoutScopesOrArguments) {
    EXPECT_EQ(ThrownMessage<std::logic_error>([] { ServiceLocator::Resolve<outer::inner::Scoped>(); }),
              "No singleton service of type Scoped is registered.");
    // The enclosing class is dropped from the name just like the namespaces.
    EXPECT_EQ(ThrownMessage<std::logic_error>([] { ServiceLocator::Resolve<outer::inner::Scoped::Nested>(); }),
              "No singleton service of type Nested is registered.");
    EXPECT_EQ(ThrownMessage<std::logic_error>([] { ServiceLocator::Resolve<outer::inner::Generic<Saves>>(); }),
              "No singleton service of type Generic is registered.");

    // Generic<int> and Generic<Saves> are distinct types, yet both messages print plain Generic.
    outer::inner::Generic<int> generic;
    ServiceLocator::Register(&generic);
    EXPECT_EQ(ThrownMessage<std::logic_error>([&] { ServiceLocator::Register(&generic); }),
              "Service of type Generic is already registered.");
}

TEST(ServiceLocator, KeepsAnOwnedServiceAndDropsAnOwnedDuplicate) {
    bool firstDestroyed = false;
    bool duplicateDestroyed = false;
    auto first = std::make_unique<Tracked>(firstDestroyed);
    // Taken before the move, which leaves `first` null; it is the address that Resolve must return
    // later.
    Tracked* kept = first.get();
    ServiceLocator::Register(std::move(first));

    // The duplicate belongs to a temporary unique_ptr, so it is gone by the time the exception has
    // been caught, while the registered object must be untouched.
    EXPECT_EQ(ThrownMessage<std::logic_error>(
                  [&] { ServiceLocator::Register(std::make_unique<Tracked>(duplicateDestroyed)); }),
              "Service of type Tracked is already registered.");
    EXPECT_TRUE(duplicateDestroyed);
    EXPECT_FALSE(firstDestroyed);
    EXPECT_EQ(ServiceLocator::Resolve<Tracked>(), kept);
    ServiceLocator::Reset();  // while the flag it writes to still exists
    EXPECT_TRUE(firstDestroyed);
}

// Between two scenes in one process: the second registers as the first did.
TEST(ServiceLocator, ResetForgetsEveryEntryAndFreesTheOwnedLastRegisteredFirst) {
    std::vector<int> freed;
    // Local types give each service its own key. With no constructor they are aggregates, and
    // make_unique can only build those from C++20 on.
    struct First {
        std::vector<int>& Freed;
        ~First() { Freed.push_back(1); }
    };
    struct Second {
        std::vector<int>& Freed;
        ~Second() { Freed.push_back(2); }
    };
    // Registered by address and living on the stack: Reset must forget it without deleting it,
    // which is why it can be registered again below.
    Settings settings;
    ServiceLocator::Register(&settings);
    ServiceLocator::Register(std::make_unique<First>(freed));
    ServiceLocator::Register(std::make_unique<Second>(freed));

    ServiceLocator::Reset();
    // First was registered before Second, so freeing in reverse order records 2, then 1. The outer
    // parentheses keep the macro from splitting its arguments at the comma.
    EXPECT_EQ(freed, (std::vector<int>{2, 1}));
    EXPECT_EQ(ThrownMessage<std::logic_error>([] { ServiceLocator::Resolve<Settings>(); }),
              "No singleton service of type Settings is registered.");
    ServiceLocator::Register(&settings);
    EXPECT_EQ(ServiceLocator::Resolve<Settings>(), &settings);
}
