/*
 * Checks the order, identity and re-entrancy rules of an event with subscribed handlers. Handlers
 * append a line to the shared list `calls`, and RaiseAndTake clears it, raises the event and
 * returns what was written, so a test compares a whole raise at once. A subscription is named by
 * an operation, given as a template argument, and for methods also by an object pointer. The later
 * tests use handlers that change, raise again or throw out of the event that is calling them.
 */
#include "Utilities/Event.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Shared by the free function and the listener types, which have no other way to report; SetUp
// empties it so that nothing carries over between tests.
std::vector<std::string> calls;

// Two methods of the same signature let a test tell apart subscriptions that differ only in the
// method.
struct Listener {
    std::string Name;
    void OnValue(int value) { calls.push_back(Name + ":" + std::to_string(value)); }
    void OnOther(int value) { calls.push_back(Name + "/other:" + std::to_string(value)); }
};

void FreeHandler(int value) { calls.push_back("free:" + std::to_string(value)); }

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }

    std::vector<std::string> RaiseAndTake(int value) {
        calls.clear();
        event.Raise(value);
        return calls;
    }

    Event<int> event;
    Listener a{"a"};
    Listener b{"b"};
    Listener c{"c"};
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(EventTest, RaiseWithOnlyThePresetHandlerDoesNothing) {
    EXPECT_NO_THROW(event.Raise(1));
    EXPECT_TRUE(calls.empty());
    // The preset handler is not counted.
    EXPECT_EQ(event.HandlerCount(), 0u);
}

TEST_F(EventTest, CallsHandlersInSubscriptionOrderWithTheArguments) {
    event.Subscribe<&Listener::OnValue>(&b);
    event.Subscribe<&FreeHandler>();
    event.Subscribe<&Listener::OnValue>(&a);
    EXPECT_EQ(RaiseAndTake(7), (Calls{"b:7", "free:7", "a:7"}));
}

TEST_F(EventTest, PassesEveryArgument) {
    Event<int, bool, const char*> wide;
    struct Receiver {
        std::string Seen;
        void On(int number, bool flag, const char* text) { Seen = std::to_string(number) + (flag ? "+" : "-") + text; }
    } receiver;
    wide.Subscribe<&Receiver::On>(&receiver);
    wide.Raise(-3, true, "hit");
    EXPECT_EQ(receiver.Seen, "-3+hit");
}

TEST_F(EventTest, HandlerSubscribedTwiceRunsTwiceAndOneUnsubscribeLeavesOne) {
    event.Subscribe<&Listener::OnValue>(&a);
    event.Subscribe<&Listener::OnValue>(&a);
    EXPECT_EQ(RaiseAndTake(1), (Calls{"a:1", "a:1"}));

    event.Unsubscribe<&Listener::OnValue>(&a);
    EXPECT_EQ(RaiseAndTake(2), (Calls{"a:2"}));
}

TEST_F(EventTest, UnsubscribeRemovesTheMostRecentEqualSubscription) {
    event.Subscribe<&Listener::OnValue>(&a);
    event.Subscribe<&Listener::OnValue>(&b);
    event.Subscribe<&Listener::OnValue>(&a);
    event.Subscribe<&Listener::OnValue>(&c);
    // Taking out the later `a` leaves a, b, c. Taking out the first would leave b, a, c, so the
    // order shows which one went.
    event.Unsubscribe<&Listener::OnValue>(&a);
    EXPECT_EQ(RaiseAndTake(1), (Calls{"a:1", "b:1", "c:1"}));
}

TEST_F(EventTest, UnsubscribeMatchesBothObjectAndOperation) {
    event.Subscribe<&Listener::OnValue>(&a);
    event.Subscribe<&Listener::OnOther>(&a);
    event.Subscribe<&Listener::OnValue>(&b);
    event.Subscribe<&FreeHandler>();

    event.Unsubscribe<&Listener::OnOther>(&b);  // right method, wrong object
    // Nothing of `c` was ever subscribed, so this too must leave the list as it was.
    event.Unsubscribe<&Listener::OnOther>(&c);
    EXPECT_EQ(RaiseAndTake(1), (Calls{"a:1", "a/other:1", "b:1", "free:1"}));

    event.Unsubscribe<&Listener::OnOther>(&a);
    EXPECT_EQ(RaiseAndTake(2), (Calls{"a:2", "b:2", "free:2"}));
    event.Unsubscribe<&FreeHandler>();
    EXPECT_EQ(RaiseAndTake(3), (Calls{"a:3", "b:3"}));
}

TEST_F(EventTest, UnsubscribingWhatIsNotSubscribedChangesNothing) {
    // The event is still empty here; the calls further down repeat the check with an unrelated
    // handler present.
    event.Unsubscribe<&Listener::OnValue>(&a);
    event.Unsubscribe<&FreeHandler>();
    event.Subscribe<&Listener::OnValue>(&b);
    event.Unsubscribe<&Listener::OnValue>(&a);
    event.Unsubscribe<&FreeHandler>();
    EXPECT_EQ(event.HandlerCount(), 1u);
    EXPECT_EQ(RaiseAndTake(1), (Calls{"b:1"}));
}

namespace {

// A handler that changes the event it is called by.
struct Changer {
    // The pointers and the flag below are orders for a single call.
    Event<int>* Target;
    Listener* ToRemove = nullptr;
    Listener* ToAdd = nullptr;
    bool RemoveSelf = false;
    void OnValue(int value) {
        calls.push_back("changer:" + std::to_string(value));
        if (ToRemove) Target->Unsubscribe<&Listener::OnValue>(ToRemove);
        if (ToAdd) Target->Subscribe<&Listener::OnValue>(ToAdd);
        if (RemoveSelf) Target->Unsubscribe<&Changer::OnValue>(this);
        // Clears the orders, so a second raise does not add the same listener again.
        ToRemove = ToAdd = nullptr;
        RemoveSelf = false;
    }
};

}  // namespace

TEST_F(EventTest, ChangesDuringARaiseCountFromTheNextRaise) {
    Changer changer{&event, &b, &c};
    event.Subscribe<&Changer::OnValue>(&changer);
    event.Subscribe<&Listener::OnValue>(&b);

    // `b` is removed and `c` added while the first handler runs, yet this raise still works
    // through the handlers it started with.
    EXPECT_EQ(RaiseAndTake(1), (Calls{"changer:1", "b:1"}));
    EXPECT_EQ(RaiseAndTake(2), (Calls{"changer:2", "c:2"}));
}

TEST_F(EventTest, HandlerUnsubscribingItselfFinishesTheRaise) {
    event.Subscribe<&Listener::OnValue>(&a);
    Changer changer{&event};
    changer.RemoveSelf = true;
    event.Subscribe<&Changer::OnValue>(&changer);
    event.Subscribe<&Listener::OnValue>(&b);

    // Removing the running handler must not make the raise skip `b`, which stands right behind it.
    EXPECT_EQ(RaiseAndTake(1), (Calls{"a:1", "changer:1", "b:1"}));
    EXPECT_EQ(RaiseAndTake(2), (Calls{"a:2", "b:2"}));
}

namespace {

struct Reraiser {
    Event<int>* Target;
    void OnValue(int value) {
        calls.push_back("reraiser:" + std::to_string(value));
        // Counts down, so the nesting ends at 0.
        if (value > 0) Target->Raise(value - 1);
    }
};

}  // namespace

TEST_F(EventTest, NestedRaiseRunsToItsEndBeforeTheOuterGoesOn) {
    Reraiser reraiser{&event};
    event.Subscribe<&Reraiser::OnValue>(&reraiser);
    event.Subscribe<&Listener::OnValue>(&a);
    // `a` stands behind the reraiser, so it first runs in the innermost raise: the values go down
    // to 0 and come back up to 2.
    EXPECT_EQ(RaiseAndTake(2), (Calls{"reraiser:2", "reraiser:1", "reraiser:0", "a:0", "a:1", "a:2"}));
}

TEST_F(EventTest, NestedRaiseAfterAChangeSeesTheChange) {
    struct ChangeThenRaise {
        Event<int>* Target;
        Listener* ToAdd;
        void OnValue(int value) {
            // Ends the recursion: the nested raise below calls this handler again with 0.
            if (value == 0) return;
            Target->Subscribe<&Listener::OnValue>(ToAdd);
            Target->Raise(0);
        }
    } handler{&event, &c};
    event.Subscribe<&ChangeThenRaise::OnValue>(&handler);
    event.Subscribe<&Listener::OnValue>(&a);

    // The nested raise starts after the change and reaches `c`; the outer one began before it, so
    // there is no "c:1".
    EXPECT_EQ(RaiseAndTake(1), (Calls{"a:0", "c:0", "a:1"}));
}

namespace {

struct Thrower {
    bool Throw = true;
    void OnValue(int value) {
        calls.push_back("thrower:" + std::to_string(value));
        if (Throw) throw std::runtime_error("handler failed");
    }
};

}  // namespace

TEST_F(EventTest, ThrowingHandlerStopsTheRaiseAndReachesTheRaiser) {
    Thrower thrower;
    event.Subscribe<&Listener::OnValue>(&a);
    event.Subscribe<&Thrower::OnValue>(&thrower);
    event.Subscribe<&Listener::OnValue>(&b);

    // Cleared by hand, because RaiseAndTake would be left by the exception before it could return
    // the calls.
    calls.clear();
    EXPECT_THROW(event.Raise(1), std::runtime_error);
    EXPECT_EQ(calls, (Calls{"a:1", "thrower:1"}));

    // The same event is raised again to show that the exception cost it no subscription.
    thrower.Throw = false;
    EXPECT_EQ(RaiseAndTake(2), (Calls{"a:2", "thrower:2", "b:2"}));
}

namespace {

struct Base {
    std::string Name;
    virtual ~Base() = default;
    virtual void OnValue(int value) { calls.push_back("base " + Name + ":" + std::to_string(value)); }
};
struct Derived : Base {
    void OnValue(int value) override { calls.push_back("derived " + Name + ":" + std::to_string(value)); }
};

}  // namespace

TEST_F(EventTest, InheritedMethodIsOneOperationWhateverTheReceiversStaticType) {
    Derived derived;
    derived.Name = "d";
    // Subscribed through the base method's pointer, yet the call is virtual and ends in Derived.
    event.Subscribe<&Base::OnValue>(&derived);
    EXPECT_EQ(RaiseAndTake(1), (Calls{"derived d:1"}));

    // The pointer now has the base type; it must still match the subscription made with a Derived
    // pointer.
    event.Unsubscribe<&Base::OnValue>(static_cast<Base*>(&derived));
    EXPECT_EQ(RaiseAndTake(2), Calls{});
}
