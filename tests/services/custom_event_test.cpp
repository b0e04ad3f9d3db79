// The analytics event records and the pure rules under LogEvent: names as the service takes
// them, the text form of values sent as text, and the map's order.

#include "services/custom_event.h"

#include "services/custom_event_int.h"
#include "services/firebase_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Quorvel::Utils::AnyValue;
using Quorvel::Utils::AnyValueMap;
using Quorvel::Utils::CustomEvent;
using Quorvel::Utils::CustomEventInt;
using Quorvel::Utils::FirebaseManager;
using Quorvel::Utils::IntValueMap;

// Copies out the keys in the order the map iterates them, so comparing the result with a vector
// checks the order as well as which keys are there. A map sorted by key would give a, z where the
// test below expects z, a.
template <typename V>
std::vector<std::string> Keys(const Quorvel::Utils::OrderedMap<V>& map) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : map) keys.push_back(key);
  return keys;
}

TEST(CustomEvent, EachConstructorHoldsAMapNeverNone) {
  const CustomEvent bare("level_start");
  EXPECT_EQ(bare.eventName, "level_start");
  EXPECT_TRUE(bare.eventParams.empty());

  const CustomEvent one("shop", "item", "b3");
  ASSERT_EQ(one.eventParams.size(), 1u);
  // The assertion stops the test on a null result, before the next line dereferences it.
  ASSERT_NE(one.eventParams.Find("item"), nullptr);
  EXPECT_EQ(*one.eventParams.Find("item"), AnyValue(std::string("b3")));

  // An absent optional gives an empty map, so code reading eventParams needs no separate case for
  // it. The int event is held to the same rule below.
  const CustomEvent none("shop", std::nullopt);
  EXPECT_TRUE(none.eventParams.empty());

  const CustomEvent given("shop", AnyValueMap{{"z", 1}, {"a", std::string("x")}});
  EXPECT_EQ(Keys(given.eventParams), (std::vector<std::string>{"z", "a"}));

  const CustomEventInt bareInt("coins");
  EXPECT_TRUE(bareInt.eventParams.empty());
  const CustomEventInt oneInt("coins", "amount", 40);
  ASSERT_NE(oneInt.eventParams.Find("amount"), nullptr);
  EXPECT_EQ(*oneInt.eventParams.Find("amount"), 40);
  EXPECT_TRUE(CustomEventInt("coins", std::nullopt).eventParams.empty());
  EXPECT_EQ(CustomEventInt("coins", IntValueMap{{"b", 2}, {"a", 1}}).eventParams.size(), 2u);
}

TEST(CustomEvent, TheMapKeepsTheFirstOrderAndASecondSetReplacesInPlace) {
  // The list sets "a" twice: the later value 4 wins, yet the key stays in second place, where the
  // value 2 put it, and the map has three keys rather than four.
  AnyValueMap map{{"c", 1}, {"a", 2}, {"b", 3}, {"a", 4}};
  EXPECT_EQ(Keys(map), (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_EQ(*map.Find("a"), AnyValue(4));
  // Setting a key that is present may change the kind of its value, here a number to a text,
  // without moving it. A new key such as d goes to the end.
  map.Set("c", std::string("t"));
  map.Set("d", true);
  EXPECT_EQ(Keys(map), (std::vector<std::string>{"c", "a", "b", "d"}));
  EXPECT_EQ(*map.Find("c"), AnyValue(std::string("t")));
  EXPECT_EQ(map.Find("missing"), nullptr);
}

TEST(FirebaseNames, SpacesAndHyphensBecomeUnderscores) {
  // Each character is replaced by itself and runs are not merged, so "a--b  c" becomes "a__b__c"
  // with its length unchanged.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"level up-now", "level_up_now"}, {"plain_name", "plain_name"}, {" -", "__"}, {"a--b  c", "a__b__c"}, {"", ""},
      {"tab\tstays", "tab\tstays"},  // only spaces and hyphens are the rule's
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(FirebaseManager::ValidateFirebaseName(in), out) << in;
}

TEST(FirebaseValues, ValuesSentAsTextReadAsThePhoneWritesThem) {
  // The text is not the plain C++ form: booleans are capitalised, a whole double drops its
  // fraction (2.0 reads "2"), and a value holding nothing gives the same empty text as an empty
  // string.
  const std::vector<std::pair<AnyValue, std::string>> cases = {
      {AnyValue(true), "True"},
      {AnyValue(false), "False"},
      {AnyValue(3), "3"},
      {AnyValue(-7), "-7"},
      {AnyValue(std::numeric_limits<int>::min()), "-2147483648"},
      {AnyValue(std::int64_t{10}), "10"},
      {AnyValue(0.5f), "0.5"},
      {AnyValue(2.0), "2"},
      {AnyValue(std::string("text, as is")), "text, as is"},
      {AnyValue(std::string()), ""},
      {AnyValue(), ""},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FirebaseManager::TextOf(value), text) << text;
}

}  // namespace
