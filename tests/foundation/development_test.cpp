/*
 * Checks the game's logging front ends against captured engine output. Development::Log passes a
 * line on under a translated level while its switch is on, whereas DebugLog discards whatever it
 * is given. The switch is static and so shared by all tests here, which is why the fixture turns
 * it back on after each one.
 */
#include "foundation/development.h"

#include "engine/log.h"
#include "engine/testing/log_capture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

class DevelopmentLog : public ::testing::Test {
 protected:
  // Runs even when a fatal assertion ends a test early, so a muted log can't leak into the next
  // test.
  void TearDown() override { Development::SetActiveLog(true); }
  engine::testing::LogCapture capture_;
};

struct LevelCase {
  LogLevel level;
  std::optional<engine::LogLevel> written;  // none: nothing is written
};

const LevelCase kLevels[] = {
    {LogLevel::Error, engine::LogLevel::Error},
    {LogLevel::Assert, std::nullopt},
    {LogLevel::Warning, engine::LogLevel::Warning},
    {LogLevel::Log, engine::LogLevel::Info},
    {LogLevel::Exception, engine::LogLevel::Error},
    {static_cast<LogLevel>(42), engine::LogLevel::Error},  // a value outside the enumeration
};

TEST_F(DevelopmentLog, StartsOnAndMapsEachLevel) {
  EXPECT_TRUE(Development::isActiveLog);
  for (const LevelCase& c : kLevels) {
    // Without this, lines of earlier cases would count towards the size checked below.
    capture_->Clear();
    Development::Log("line", c.level);
    const auto entries = capture_->Entries();
    if (!c.written) {
      EXPECT_TRUE(entries.empty()) << static_cast<int>(c.level);
      continue;
    }
    // Fatal on purpose, because entries[0] is read next.
    ASSERT_EQ(entries.size(), 1u) << static_cast<int>(c.level);
    EXPECT_EQ(entries[0].level, *c.written) << static_cast<int>(c.level);
    EXPECT_EQ(entries[0].text, "line");
  }
}

TEST_F(DevelopmentLog, SwitchedOffWritesNothingUntilSwitchedOnAgain) {
  Development::SetActiveLog(false);
  EXPECT_FALSE(Development::isActiveLog);
  for (const LevelCase& c : kLevels) Development::Log("muted", c.level);
  EXPECT_TRUE(capture_->Entries().empty());

  Development::SetActiveLog(true);
  Development::Log("back", LogLevel::Warning);
  EXPECT_EQ(capture_->Count(engine::LogLevel::Warning, "back"), 1u);
}

TEST_F(DevelopmentLog, DebugLogDropsEveryValue) {
  // Has no stream operator, so passing it to LogError compiles only if the value is never
  // formatted.
  struct NotPrintable {
    std::vector<int> data{1, 2};
  };
  DebugLog::Log("text");
  DebugLog::LogWarning(std::string("more"));
  DebugLog::LogError(12.5);
  DebugLog::LogError(NotPrintable{});
  EXPECT_TRUE(capture_->Entries().empty());
}

}  // namespace
