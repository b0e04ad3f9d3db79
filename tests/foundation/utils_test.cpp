/*
 * Checks the helpers that need no scene: text checks, time formatting, permutations, version
 * numbers and collections. Most tests run a table of inputs and expected results through one
 * function. The fixture captures the log, so a test can also require that bad input is reported
 * and that good input stays silent.
 */
#include "foundation/utils.h"

#include "engine/log.h"
#include "engine/random.h"
#include "engine/testing/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <list>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Brightfen::Utils;
using std::chrono::milliseconds;

class UtilsTest : public ::testing::Test {
 protected:
  engine::testing::LogCapture capture_;
};

TEST_F(UtilsTest, IsDigitsOnly) {
  struct Case {
    std::string_view text;
    bool expected;
  };
  // An empty text counts as digits only, since it holds no other character. The last entry is a
  // decimal digit outside ASCII, so only 0 to 9 pass.
  const Case cases[] = {{"", true},     {"0123456789", true}, {"7", true},    {"12a", false},
                        {" 12", false}, {"-1", false},        {"1.5", false}, {"\xd9\xa3", false}};
  for (const Case& c : cases) EXPECT_EQ(Utils::IsDigitsOnly(c.text), c.expected) << c.text;
}

TEST_F(UtilsTest, TimeSpansPrintWithoutHours) {
  using namespace std::chrono_literals;
  struct Case {
    milliseconds span;
    std::string sec;
    std::string min;
  };
  // Days appear as a prefix when there are any, but hours are dropped: 25 h 1 min 1 s prints as
  // 1.01:01. In a negative span each part carries its own sign, so -65.5 s becomes -01, -05 and
  // -50.
  const Case cases[] = {
      {0ms, "00:00", "00:00:00"},
      {5s + 70ms, "00:05", "00:05:07"},  // hundredths are cut, not rounded
      {59s + 999ms, "00:59", "00:59:99"},
      {1h + 2min + 3s + 450ms, "02:03", "02:03:45"},  // the hour is not printed
      {24h + 1h + 1min + 1s, "1.01:01", "1.01:01:00"},
      {3 * 24h, "3.00:00", "3.00:00:00"},
      {-(1min + 5s + 500ms), "-01:-05", "-01:-05:-50"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utils::TimeSpanToSecString(c.span), c.sec) << c.span.count();
    EXPECT_EQ(Utils::TimeSpanToMinString(c.span), c.min) << c.span.count();
  }
}

TEST_F(UtilsTest, SecondsToStringRoundsToTheMillisecond) {
  struct Case {
    double seconds;
    std::string expected;
  };
  // The value is rounded to whole milliseconds first and then cut to hundredths: 61.239 s is 61239
  // ms, which leaves 239 ms and prints 23.
  const Case cases[] = {
      {0.0, "00:00:00"},    {1.5, "00:01:50"},       {61.239, "01:01:23"},
      {0.0096, "00:00:01"},  // 9.6 ms rounds to 10 ms: one hundredth
      {3600.0, "00:00:00"}, {86400.5, "1.00:00:50"}, {-2.25, "00:-02:-25"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utils::SecondsToString(c.seconds), c.expected) << c.seconds;
  EXPECT_TRUE(capture_->Entries().empty());

  // None of these fits a millisecond count, so the result falls back to zero with one error.
  // Clearing the log in each round keeps the counts apart.
  for (double bad : {std::nan(""), HUGE_VAL, 1e300}) {
    capture_->Clear();
    EXPECT_EQ(Utils::SecondsToString(bad), "00:00:00");
    EXPECT_EQ(capture_->CountLevel(engine::LogLevel::Error), 1u) << bad;
  }
}

TEST_F(UtilsTest, NumberSequencesCountInTheFactorialSystem) {
  struct Case {
    int count;
    std::uint64_t factor;
    std::vector<int> expected;
  };
  // The factor's factorial digits pick from the numbers still left. For count 4 and factor 9 the
  // digits are 1, 1, 1, 0: take 1 from {0,1,2,3}, 2 from {0,2,3}, 3 from {0,3}, then 0.
  const Case cases[] = {
      {3, 0, {0, 1, 2}},     {3, 1, {0, 2, 1}},    {3, 2, {1, 0, 2}}, {3, 3, {1, 2, 0}},
      {3, 4, {2, 0, 1}},     {3, 5, {2, 1, 0}},    {3, 6, {0, 1, 2}},  // modulo 3!
      {4, 23, {3, 2, 1, 0}}, {4, 9, {1, 2, 3, 0}},                     // 9 = 1*3! + 1*2! + 1*1!
      {1, 12345, {0}},       {0, 7, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utils::GetNumberSequence(c.count, c.factor), c.expected) << c.count << "/" << c.factor;
  }

  // 20! is the largest factorial in 64 bits: its last number is the reverse.
  std::vector<int> twenty = Utils::GetNumberSequence(20, 2432902008176640000ull - 1);
  std::reverse(twenty.begin(), twenty.end());
  std::vector<int> all(20);
  std::iota(all.begin(), all.end(), 0);
  EXPECT_EQ(twenty, all);

  // Beyond 20! every factor is smaller than the factorial: the front stays in order.
  all.resize(30);
  std::iota(all.begin(), all.end(), 0);
  EXPECT_EQ(Utils::GetNumberSequence(30, 0), all);
  for (std::uint64_t factor : {std::uint64_t{1}, ~std::uint64_t{0}}) {
    std::vector<int> sequence = Utils::GetNumberSequence(30, factor);
    ASSERT_EQ(sequence.size(), 30u);
    // The largest 64-bit factor is about 1.8e19, below 21! at about 5.1e19. Only the last 21
    // places can therefore change, and the first 30 - 21 = 9 stay in order.
    EXPECT_TRUE(std::equal(all.begin(), all.begin() + 9, sequence.begin())) << factor;
    EXPECT_NE(sequence, all) << factor;
    // Once sorted, the sequence must equal 0 to 29 again, which shows that no number was lost or
    // repeated.
    std::sort(sequence.begin(), sequence.end());
    EXPECT_EQ(sequence, all) << factor;
  }

  EXPECT_TRUE(Utils::GetNumberSequence(-2, 0).empty());
  // The count covers the whole test, so it also shows that the calls above, including count 0,
  // logged no error.
  EXPECT_EQ(capture_->CountLevel(engine::LogLevel::Error), 1u);
}

TEST_F(UtilsTest, NameValidation) {
  struct Case {
    std::string_view name;
    int limit;
    bool expected;
  };
  // The limit is inclusive and counts characters, not bytes. An underscore, a dot or white space
  // is refused in front but allowed later, whereas a line break is refused anywhere. Malformed
  // UTF-8 fails whatever its length.
  const Case cases[] = {
      {"Ace", 10, true},
      {"", 10, false},
      {"ExactlyTen", 10, true},
      {"ElevenChars", 10, false},
      {"a", 0, false},
      {"_hidden", 10, false},
      {".dot", 10, false},
      {" space", 10, false},
      {"\tTab", 10, false},
      {"\xc2\xa0nbsp", 10, false},      // no-break space in front
      {"\xe3\x80\x80wide", 10, false},  // ideographic space in front
      {"mid_dle.ok", 10, true},
      {"trailing ", 10, true},
      {"two\nlines", 20, false},
      {"cr\rhere", 20, false},
      {"J\xc3\xbcrgen", 6, true},             // six characters in seven bytes
      {"\xe9\x87\x8e\xe7\x90\x83", 2, true},  // two CJK characters
      {"\xe9\x87\x8e\xe7\x90\x83", 1, false},
      {"bad\xff", 10, false},       // not UTF-8
      {"cut\xe9\x87", 10, false},   // sequence cut short
      {"\xc0\xafover", 10, false},  // overlong encoding
  };
  for (const Case& c : cases) EXPECT_EQ(Utils::NameValidation(c.name, c.limit), c.expected) << c.name;
}

TEST_F(UtilsTest, VersionValues) {
  struct Case {
    std::string_view version;
    double expected;
  };
  // The three parts weigh 10000, 10 and 0.01, so 2.10.5 gives 20000 + 100 + 0.05 = 20100.05.
  const Case cases[] = {
      {"1", 10000.0},
      {"1.2", 10020.0},
      {"1.2.3", 10020.03},
      {"2.10.5", 20100.05},
      {"1.2b3", 10020.0},   // the first run of digits only
      {"v1.rc7", 10070.0},  // digits after letters count
      {"1.x.3", 10000.03},  // no digits: 0
      {"", 0.0},
      {"1.", 10000.0},
      {"99999999999999999999", 1e24},  // longer than any integer type
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(Utils::GetVersionVal(c.version), c.expected) << c.version;
  // 10090.09 against 10100: the order follows the numbers, where comparing the texts would put
  // 1.9.9 last.
  EXPECT_LT(Utils::GetVersionVal("1.9.9"), Utils::GetVersionVal("1.10.0"));
  EXPECT_LT(Utils::GetVersionVal("1.10.0"), Utils::GetVersionVal("2.0"));
  // Reported through DebugLog, which writes nothing in this build.
  EXPECT_TRUE(capture_->Entries().empty());
}

TEST_F(UtilsTest, CollectionConversionsAndCopies) {
  // The later of two equal keys wins, so "b" ends as 3, and the repeat costs one warning.
  const std::vector<std::pair<std::string, int>> pairs = {{"b", 2}, {"a", 1}, {"b", 3}};
  const std::map<std::string, int> map = Utils::ListToDictionary(pairs);
  EXPECT_EQ(map, (std::map<std::string, int>{{"a", 1}, {"b", 3}}));
  EXPECT_EQ(capture_->CountLevel(engine::LogLevel::Warning), 1u);  // the repeated "b"

  EXPECT_EQ(Utils::DictionaryToList(map), (std::vector<std::pair<std::string, int>>{{"a", 1}, {"b", 3}}));
  EXPECT_TRUE(Utils::DictionaryToList(std::map<int, int>{}).empty());

  std::map<std::string, std::vector<int>> source = {{"x", {1, 2}}};
  std::map<std::string, std::vector<int>> copy = Utils::CloneDictionary(source);
  // Changing a nested list in the copy would show up in the source if the two shared it.
  copy["x"].push_back(3);
  copy["y"] = {};
  EXPECT_EQ(source, (std::map<std::string, std::vector<int>>{{"x", {1, 2}}}));
}

TEST_F(UtilsTest, PickFromListAndContains) {
  EXPECT_FALSE(Utils::PickFromList(std::vector<int>{}).has_value());
  EXPECT_EQ(Utils::PickFromList(std::vector<std::string>{"only"}), "only");

  engine::Random::Seed(77);
  const std::vector<int> list = {10, 20, 30};
  std::set<int> seen;
  // With three entries and 300 draws, missing one would be extremely unlikely, and the fixed seed
  // makes the outcome the same on every run.
  for (int i = 0; i < 300; ++i) {
    const std::optional<int> picked = Utils::PickFromList(list);
    ASSERT_TRUE(picked.has_value());
    seen.insert(*picked);
  }
  EXPECT_EQ(seen, (std::set<int>{10, 20, 30}));
  // The draw is engine::Random's: the same seed picks the same entries.
  engine::Random::Seed(77);
  std::vector<int> first;
  for (int i = 0; i < 10; ++i) first.push_back(*Utils::PickFromList(list));
  engine::Random::Seed(77);
  for (int want : first) EXPECT_EQ(*Utils::PickFromList(list), want);

  EXPECT_TRUE(Utils::Contains(list, 20));
  EXPECT_FALSE(Utils::Contains(list, 25));
  EXPECT_FALSE(Utils::Contains(std::vector<int>{}, 0));
  EXPECT_TRUE(Utils::Contains(std::list<std::string>{"a", "b"}, "b"));
  const std::array<char, 3> letters = {'x', 'y', 'z'};
  EXPECT_TRUE(Utils::Contains(letters, 'z'));
}

}  // namespace
