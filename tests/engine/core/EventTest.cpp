#include <gtest/gtest.h>

#include <string>

#include "engine/core/Event.h"

using namespace engine;

TEST(EventTest, RaisesInSubscriptionOrderAndUnsubscribes) {
  Event<int> e;
  std::string trace;
  auto a = e.Subscribe([&](int v) { trace += "a" + std::to_string(v); });
  e += [&](int v) { trace += "b" + std::to_string(v); };
  e.Raise(1);
  e -= a;
  e.Raise(2);
  EXPECT_EQ(trace, "a1b1b2");
}

TEST(EventTest, HandlerAddedDuringRaiseWaitsForTheNextRaise) {
  Event<> e;
  int late = 0;
  e += [&] { e += [&] { ++late; }; };
  e.Raise();
  EXPECT_EQ(late, 0);
  e.Raise();
  EXPECT_EQ(late, 1);
}

TEST(EventTest, HandlerRemovedDuringRaiseIsNotCalled) {
  Event<> e;
  EventToken second = 0;
  int calls = 0;
  e += [&] { e.Unsubscribe(second); };
  second = e.Subscribe([&] { ++calls; });
  e.Raise();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(e.count(), 1u);
}

TEST(EventTest, HandlerMayRemoveItself) {
  Event<> e;
  EventToken self = 0;
  int calls = 0;
  self = e.Subscribe([&] {
    ++calls;
    e.Unsubscribe(self);
  });
  e.Raise();
  e.Raise();
  EXPECT_EQ(calls, 1);
}

TEST(EventTest, SubscriptionLeavesOnScopeExit) {
  Event<> e;
  int calls = 0;
  {
    Subscription s(e, [&] { ++calls; });
    e.Raise();
  }
  e.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(e.count(), 0u);
}
