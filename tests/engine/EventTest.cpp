// Events owned by lower code: handlers in subscription order, and a handler whose owner is
// gone is never called again.
#include <gtest/gtest.h>

#include <string>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace {

// Checks how Event ties handlers to owning GameObjects. The fixture's World is where those owners
// live: a test creates them, subscribes handlers that record their calls, then invokes the event
// and compares the record. Destroy followed by EndFrame removes an owner.
class EventTest : public ::testing::Test {
protected:
    World world;
};

TEST_F(EventTest, HandlersRunInOrderUntilTheirOwnerIsDestroyed) {
    Event<int> paid;
    GameObject* first = GameObject::Create("first");
    GameObject* second = GameObject::Create("second");
    std::string heard;
    paid.Subscribe(first, [&](int n) { heard += "a" + std::to_string(n); });
    paid.Subscribe(second, [&](int n) { heard += "b" + std::to_string(n); });
    paid.Subscribe(nullptr, [&](int) { heard += "!"; });  // no owner: refused
    paid.Invoke(3);
    // One call passes 3 to both owned handlers, first's before second's, and the "!" of the
    // ownerless one is absent.
    EXPECT_EQ(heard, "a3b3");

    Destroy(first);
    world.EndFrame();
    heard.clear();
    paid.Invoke(4);
    EXPECT_EQ(heard, "b4");
    EXPECT_TRUE(paid.HasSubscribers());

    paid.Unsubscribe(second);
    EXPECT_FALSE(paid.HasSubscribers());
    heard.clear();
    paid.Invoke(5);
    EXPECT_EQ(heard, "");
}

TEST_F(EventTest, ASubscriptionMadeDuringAnInvokeCountsFromTheNextOne) {
    Event<> quit;
    GameObject* owner = GameObject::Create("owner");
    int late = 0;
    quit.Subscribe(owner, [&] { quit.Subscribe(owner, [&] { ++late; }); });
    quit.Invoke();
    EXPECT_EQ(late, 0);
    quit.Invoke();
    // The second call runs the handler added by the first, so late becomes 1. It also adds another
    // one, which has to wait in its turn, or late would be 2.
    EXPECT_EQ(late, 1);
}

}  // namespace
