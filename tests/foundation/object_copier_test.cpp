/*
 * Checks which types may be cloned and that a clone shares nothing with its source. The type rules
 * are static_asserts, so breaking one stops the build instead of failing a test. Records opt in
 * through a kSerializable constant, while containers depend on what they hold.
 */
#include "foundation/object_copier.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A named namespace: records with internal linkage make clang call kSerializable unused.
namespace copier_test {

// Enums need no marker; they are accepted as they are.
enum class Hand { Left, Right };

struct Bat {
  static constexpr bool kSerializable = true;
  std::string name;
  std::vector<float> swing;
};

// Nests records, vectors, a map and an optional, so one clone passes through each kind of
// container.
struct Player {
  static constexpr bool kSerializable = true;
  std::string name;
  std::vector<int> scores;
  Bat bat;
  std::map<std::string, std::vector<Bat>> spares;
  std::optional<Hand> hand;
};

// Without the constant a record is refused, even though its only field is a plain int.
struct Unmarked {
  int value = 0;
};

// Having the constant is not enough; its value must be true.
struct OptedOut {
  static constexpr bool kSerializable = false;
};

}  // namespace copier_test

namespace {

using Brightfen::IsSerializable;
using Brightfen::ObjectCopier;
using copier_test::Bat;
using copier_test::Hand;
using copier_test::OptedOut;
using copier_test::Player;
using copier_test::Unmarked;

static_assert(IsSerializable<int> && IsSerializable<bool> && IsSerializable<double> && IsSerializable<Hand>);
static_assert(IsSerializable<std::string> && IsSerializable<const std::string>);
// The rule is applied at each level, down to the string inside the optional.
static_assert(IsSerializable<std::vector<std::map<int, std::optional<std::string>>>>);
static_assert(IsSerializable<Player> && IsSerializable<std::vector<Player>>);
static_assert(!IsSerializable<Unmarked> && !IsSerializable<OptedOut>);
// Pointers are refused whether raw or owning.
static_assert(!IsSerializable<int*> && !IsSerializable<std::unique_ptr<int>>);
static_assert(!IsSerializable<std::vector<Unmarked>> && !IsSerializable<std::map<int, Unmarked>>);
// Map keys are checked as well as values: int is fine here, but the pointer key is not.
static_assert(!IsSerializable<std::map<Unmarked*, int>> && !IsSerializable<std::optional<Unmarked>>);

TEST(ObjectCopier, CopiesDeeplyAndLeavesTheSourceAlone) {
  Player source{"Casey", {3, 1, 4}, Bat{"ash", {0.5f, 0.7f}}, {{"rack", {Bat{"maple", {1.0f}}}}}, Hand::Left};
  std::optional<Player> copy = ObjectCopier::Clone(&source);
  ASSERT_TRUE(copy.has_value());
  EXPECT_EQ(copy->name, "Casey");
  EXPECT_EQ(copy->scores, (std::vector<int>{3, 1, 4}));
  EXPECT_EQ(copy->bat.swing, (std::vector<float>{0.5f, 0.7f}));
  ASSERT_EQ(copy->spares.at("rack").size(), 1u);
  EXPECT_EQ(copy->hand, Hand::Left);

  // Changes the copy at each depth; storage shared with the source would show up in the checks
  // that follow.
  copy->name = "Mighty";
  copy->scores.push_back(9);
  copy->bat.name = "oak";
  copy->bat.swing[0] = 9.0f;
  copy->spares["rack"][0].swing.clear();
  copy->hand.reset();

  EXPECT_EQ(source.name, "Casey");
  EXPECT_EQ(source.scores, (std::vector<int>{3, 1, 4}));
  EXPECT_EQ(source.bat.name, "ash");
  EXPECT_EQ(source.bat.swing, (std::vector<float>{0.5f, 0.7f}));
  EXPECT_EQ(source.spares.at("rack")[0].swing, (std::vector<float>{1.0f}));
  EXPECT_EQ(source.hand, Hand::Left);
}

TEST(ObjectCopier, NullGivesNoneForAnySerializableType) {
  // The type is spelled out because nullptr gives the compiler nothing to deduce it from.
  EXPECT_FALSE(ObjectCopier::Clone<Player>(nullptr).has_value());
  EXPECT_FALSE(ObjectCopier::Clone<std::vector<int>>(nullptr).has_value());
  const int seven = 7;
  EXPECT_EQ(ObjectCopier::Clone(&seven), 7);
}

}  // namespace
