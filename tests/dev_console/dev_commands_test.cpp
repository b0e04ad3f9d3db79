// How the console reads what is typed, and its registry of commands.
#include "dev_console/dev_commands.h"

#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::testing::World;

TEST(DevCommandText, ScriptsSplitAtSemicolonsAndLinesAtSpaces) {
  using V = std::vector<std::string>;
  // The blank after the semicolon is trimmed from the second piece, while the blank inside "coins
  // 500" stays for Words to split later.
  EXPECT_EQ(DevCommandText::SplitScript("coins 500; stage 3"), (V{"coins 500", "stage 3"}));
  // Cutting at the semicolons leaves four pieces, and the three that are empty or blank are
  // dropped, so stray separators never reach the registry as commands.
  EXPECT_EQ(DevCommandText::SplitScript(" ;; help ;\t"), (V{"help"}));
  EXPECT_EQ(DevCommandText::SplitScript(""), V{});
  EXPECT_EQ(DevCommandText::Words("  ads\tfill  on "), (V{"ads", "fill", "on"}));
  EXPECT_EQ(DevCommandText::Words(" \t "), V{});
}

TEST(DevCommandText, NumbersAreTakenOnlyWhenWhollyNumbersInRange) {
  struct Whole {
    const char* text;
    std::optional<long long> value;
  };
  // The range here is -3 to 10 with the low bound included, so "-3" passes while "-4" and "11"
  // fail only for their size. The twenty nines do not fit a long long and must also come back
  // empty rather than wrapped or clamped.
  for (const Whole& c :
       {Whole{"0", 0}, Whole{"+7", 7}, Whole{"-3", -3}, Whole{"11", std::nullopt}, Whole{"-4", std::nullopt},
        Whole{"2.0", std::nullopt}, Whole{"", std::nullopt}, Whole{"+", std::nullopt}, Whole{"++1", std::nullopt},
        Whole{"1 ", std::nullopt}, Whole{"0x10", std::nullopt}, Whole{"99999999999999999999", std::nullopt}}) {
    EXPECT_EQ(DevCommandText::Whole(c.text, -3, 10), c.value) << c.text;
  }
  struct Decimal {
    const char* text;
    std::optional<double> value;
  };
  // Both bounds matter: "10" passes and "10.01" does not. "1e1" would be 10 and within range, so
  // it is refused for its form alone.
  for (const Decimal& c : {Decimal{"0.5", 0.5}, Decimal{"+2", 2.0}, Decimal{"-1.5", -1.5}, Decimal{"10", 10.0},
                           Decimal{"10.01", std::nullopt}, Decimal{"nan", std::nullopt}, Decimal{"inf", std::nullopt},
                           Decimal{"1e1", std::nullopt}, Decimal{".", std::nullopt}, Decimal{"", std::nullopt}}) {
    EXPECT_EQ(DevCommandText::Decimal(c.text, -2.0, 10.0), c.value) << c.text;
  }
  EXPECT_EQ(DevCommandText::OnOff("on"), true);
  EXPECT_EQ(DevCommandText::OnOff("off"), false);
  EXPECT_EQ(DevCommandText::OnOff("On"), std::nullopt);
}

TEST(DevCommands, AnAddedCommandRunsAndOneThatThrowsIsARefusalNotACrash) {
  World world;
  DevCommands commands;
  // Register answers false for an empty name or a null handler and keeps nothing, which is why
  // only echo and boom are counted further down.
  EXPECT_FALSE(commands.Register({"", "x", "nameless", [](const auto&) { return DevCommandResult{}; }}));
  EXPECT_FALSE(commands.Register({"noop", "noop", "no handler", nullptr}));
  std::vector<std::string> heard;
  ASSERT_TRUE(commands.Register({"echo", "echo WORDS", "says the words back", [&heard](const auto& args) {
                                   heard = args;
                                   return DevCommandResult::Done("echoed");
                                 }}));
  ASSERT_TRUE(commands.Register(
      {"boom", "boom", "fails", [](const auto&) -> DevCommandResult { throw std::runtime_error("no fuse"); }}));
  EXPECT_TRUE(commands.Run("  echo a  b ").ok);
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
  // The log shows the line as typed, with its outer blanks trimmed but the double blank inside
  // kept, although the handler received two clean words.
  EXPECT_TRUE(world.Logged("Console> echo a  b"));
  EXPECT_TRUE(world.Logged("Console: echoed"));

  const DevCommandResult boom = commands.Run("boom");
  EXPECT_FALSE(boom.ok);
  // The exception's own text ends up in a single warning, and the caller sees only a result that
  // is not ok.
  EXPECT_EQ(world.Logs().Count(engine::LogLevel::Warning, "Console: boom failed: no fuse"), 1u);
  // A second command of a name replaces the first; a script runs each and says whether all did.
  ASSERT_TRUE(commands.Register({"boom", "boom", "quiet now", [](const auto&) { return DevCommandResult{}; }}));
  EXPECT_EQ(commands.All().size(), 2u);
  EXPECT_TRUE(commands.RunScript("boom; echo c"));
  EXPECT_EQ(heard, std::vector<std::string>{"c"});
  // The unknown command in the middle makes the whole answer false but does not stop the script:
  // heard ends as "e", so the last command still ran.
  EXPECT_FALSE(commands.RunScript("echo d; nothing; echo e"));
  EXPECT_EQ(heard, std::vector<std::string>{"e"});
  EXPECT_TRUE(world.Logged("Console: unknown command \"nothing\"; help lists them"));
  // A typed control character does not break the log's lines.
  commands.Run("echo \x1b[2J");
  EXPECT_TRUE(world.Logged("Console> echo ?[2J"));
}

}  // namespace
