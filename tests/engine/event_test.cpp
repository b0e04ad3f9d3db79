/*
 * Checks the rules for changing an event's callbacks, above all while it is being raised.
 * Callbacks append to a list or count their calls, and the tests compare the result with the
 * expected order.
 */
#include "engine/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Event, RaisesInOrderAndRemovesByToken) {
  engine::Event<int, const std::string&> e;
  std::vector<std::string> got;
  auto a = e.Add([&](int n, const std::string& s) { got.push_back("a" + std::to_string(n) + s); });
  e.Add([&](int n, const std::string& s) { got.push_back("b" + std::to_string(n) + s); });
  e.Raise(1, "x");
  EXPECT_TRUE(e.Remove(a));
  // A token works once; removing it again answers false, as does an empty token.
  EXPECT_FALSE(e.Remove(a));
  EXPECT_FALSE(e.Remove({}));
  e.Raise(2, "y");
  EXPECT_EQ(got, (std::vector<std::string>{"a1x", "b1x", "b2y"}));
  EXPECT_EQ(e.Count(), 1u);
}

TEST(Event, EmptyRaiseDoesNothing) {
  engine::Event<> e;
  e.Raise();
  EXPECT_TRUE(e.Empty());
}

TEST(Event, RaiseWalksASnapshot) {
  engine::Event<> e;
  std::vector<std::string> got;
  // Declared before the first callback, which captures it by reference, and filled in before the
  // raise.
  engine::EventToken second;
  e.Add([&] {
    got.push_back("first");
    e.Remove(second);                               // removed during the raise: skipped
    e.Add([&] { got.push_back("added during"); });  // added during the raise: next time
  });
  second = e.Add([&] { got.push_back("second"); });
  e.Raise();
  EXPECT_EQ(got, (std::vector<std::string>{"first"}));
  got.clear();
  e.Raise();
  EXPECT_EQ(got, (std::vector<std::string>{"first", "added during"}));
}

TEST(Event, CallbackMayRemoveItselfAndRaiseAgain) {
  engine::Event<int> e;
  int calls = 0;
  engine::EventToken self;
  // Depth 0 raises depth 1, which removes the callback; the outer removal then finds nothing. That
  // makes two calls.
  self = e.Add([&](int depth) {
    calls++;
    if (depth == 0) e.Raise(1);  // nested raise sees the same list
    e.Remove(self);
  });
  e.Raise(0);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(e.Empty());
}

}  // namespace
