/*
 * Pins down which handlers an event calls, and in what order, when its list changes between raises
 * or in the middle of one. Handlers append to a trace or bump a counter, so both order and number
 * of calls can be compared. count() then shows that removed handlers have really left the list.
 */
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
  // Each raise adds one more inner handler. The second raise runs the one added by the first,
  // while its own addition waits, so late is 1 and not 2.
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
  // Captured by reference, because second gets its token only after this handler is subscribed.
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

// The list is walked in place: removals and a clear made inside nested raises must neither skip
// a live handler nor call a removed one, and the list is tidy once the outer raise ends.
TEST(EventTest, NestedRaisesWithRemovalsAndClearKeepTheOrder) {
  Event<int> e;
  std::string trace;
  EventToken b = 0, c = 0;
  e += [&](int depth) {
    trace += "a" + std::to_string(depth);
    if (depth == 0) e.Raise(1);
  };
  b = e.Subscribe([&](int depth) {
    trace += "b" + std::to_string(depth);
    if (depth == 1) e.Unsubscribe(c);
  });
  c = e.Subscribe([&](int depth) { trace += "c" + std::to_string(depth); });
  e += [&](int depth) { trace += "d" + std::to_string(depth); };
  // The outer raise calls a0, which raises 1 inside it: a1, b1 (removing c) and d1. The outer walk
  // then goes on with b0, passes over c and ends with d0.
  e.Raise(0);
  EXPECT_EQ(trace, "a0a1b1d1b0d0");
  EXPECT_EQ(e.count(), 3u);
  trace.clear();
  e.Unsubscribe(b);
  e.Raise(2);
  EXPECT_EQ(trace, "a2d2");
  e += [&](int) {
    trace += "x";
    e.Clear();
    // Added after the clear, so it survives as the one handler left, but it waits for the next
    // raise.
    e += [&](int) { trace += "y"; };
  };
  trace.clear();
  e.Raise(3);
  EXPECT_EQ(trace, "a3d3x");
  EXPECT_EQ(e.count(), 1u);
  trace.clear();
  e.Raise(4);
  EXPECT_EQ(trace, "y");
}
