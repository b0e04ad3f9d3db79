/*
 * Checks DateTime, a count of local ticks paired with a UTC offset, in its three roles: ISO 8601
 * writer, strict ISO 8601 parser and reading of the device clock. Round trips go from ticks to
 * text and back, and out-of-range or malformed input must answer none instead of a corrected
 * value. The clock test needs a World, since it compares against a clock that only moves on
 * request.
 */
#include "foundation/date_time.h"

#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

using std::chrono::minutes;

// Dereferences the result without a check, so pass only ticks and offsets that FromTicks accepts.
DateTime At(std::int64_t ticks, int offsetMinutes) { return *DateTime::FromTicks(ticks, minutes(offsetMinutes)); }

TEST(DateTime, WritesIsoWithSevenDigitsAndTheOffset) {
  struct Case {
    const char* text;
    int offsetMinutes;
  };
  const std::vector<Case> cases = {
      {"2026-12-30T15:13:09.1234567+01:00", 60},
      {"0001-01-01T00:00:00.0000000+00:00", 0},
      {"9999-12-31T23:59:59.9999999-09:30", -570},
      {"2024-02-29T00:00:00.0000001+14:00", 840},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::optional<DateTime> parsed = DateTime::ParseIso8601(c.text);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->Offset(), minutes(c.offsetMinutes));
    EXPECT_EQ(parsed->ToIso8601(), c.text);
  }
  const DateTime sample = *DateTime::ParseIso8601("2026-12-30T15:13:09.1234567+01:00");
  // One second holds ten million ticks, so the remainder is exactly the seven-digit fraction.
  EXPECT_EQ(sample.Ticks() % DateTime::kTicksPerSecond, 1234567);
  // Ticks count the local wall time; at +01:00 the UTC count is 3600 seconds' worth of ticks
  // lower.
  EXPECT_EQ(sample.UtcTicks(), sample.Ticks() - 60 * 60 * DateTime::kTicksPerSecond);
  EXPECT_EQ(At(0, 0).ToIso8601(), "0001-01-01T00:00:00.0000000+00:00");
  EXPECT_EQ(DateTime(), At(0, 0));
}

TEST(DateTime, ReadsBackToTheTick) {
  // Covers both ends of the range and both sides of the Unix epoch, where rounding a negative
  // remainder the wrong way would show.
  for (std::int64_t ticks : {std::int64_t{0}, std::int64_t{1}, DateTime::kUnixEpochTicks, DateTime::kUnixEpochTicks - 1,
                             std::int64_t{638'712'345'678'901'234}, DateTime::kMaxTicks}) {
    // 345 minutes is +05:45, an offset that is not a whole hour.
    for (int offset : {0, 60, -300, 345}) {
      const DateTime value = At(ticks, offset);
      EXPECT_EQ(DateTime::ParseIso8601(value.ToIso8601()), value) << value.ToIso8601();
    }
  }
}

TEST(DateTime, OtherSpellingsReadAndMalformedOnesAreRefused) {
  // 1970 to 2027 is 57 years with 14 leap days: 20,819 days of 86,400 seconds give 1,798,761,600.
  EXPECT_EQ(DateTime::ParseIso8601("2027-01-01T00:00:00Z"),
            At(DateTime::kUnixEpochTicks + 1'798'761'600LL * DateTime::kTicksPerSecond, 0));
  // A short fraction counts from the left, so .5 is 5,000,000 ticks and not 5.
  EXPECT_EQ(DateTime::ParseIso8601("2027-01-01T00:00:00.5+00:00")->Ticks() % DateTime::kTicksPerSecond, 5'000'000);
  EXPECT_EQ(DateTime::ParseIso8601("2027-01-01T00:00:00.123456789+00:00")->Ticks() % DateTime::kTicksPerSecond,
            1'234'567)
      << "digits past the seventh are dropped";
  // Each text breaks one rule, such as a one-digit month, a day the month lacks, hour 24, second
  // 60, year 0, a dot without digits, or characters before or after the value.
  for (const char* bad :
       {"", "2027-01-01", "2027-1-01T00:00:00Z", "2027-02-30T00:00:00Z", "2027-01-01T24:00:00Z", "2027-01-01T00:60:00Z",
        "2027-01-01T00:00:60Z", "0000-01-01T00:00:00Z", "2027-01-01T00:00:00.Z", "2027-01-01T00:00:00+1:00",
        "2027-01-01T00:00:00+15:00", "2027-01-01T00:00:00Zjunk", " 2027-01-01T00:00:00Z", "2027-01-01 00:00:00Z"}) {
    EXPECT_EQ(DateTime::ParseIso8601(bad), std::nullopt) << bad;
  }
  EXPECT_EQ(DateTime::FromTicks(-1, minutes(0)), std::nullopt);
  EXPECT_EQ(DateTime::FromTicks(DateTime::kMaxTicks + 1, minutes(0)), std::nullopt);
  EXPECT_EQ(DateTime::FromTicks(0, minutes(15 * 60)), std::nullopt);
}

TEST(DateTime, NowIsTheDeviceClockInLocalTime) {
  engine::testing::World world;  // the device clock stands still at the world's start
  const auto start = engine::testing::World::Options{}.clockStart;
  const DateTime now = DateTime::Now();
  const auto offset = std::chrono::duration_cast<minutes>(engine::Clock::LocalUtcOffset(engine::Clock::Now()));
  EXPECT_EQ(now.Offset(), offset);
  EXPECT_EQ(now.ToTimePoint(), engine::Clock::Now());
  EXPECT_EQ(now.UtcTicks(), DateTime::kUnixEpochTicks +
                                std::chrono::duration_cast<std::chrono::seconds>(start.time_since_epoch()).count() *
                                    DateTime::kTicksPerSecond);
  world.AdvanceClock(std::chrono::hours(25));
  EXPECT_EQ(DateTime::Now().ToTimePoint() - now.ToTimePoint(), std::chrono::hours(25));
  // Instants the system clock cannot count stay at its ends instead of wrapping around.
  EXPECT_EQ(At(0, 0).ToTimePoint(), std::chrono::system_clock::time_point::min());
  EXPECT_EQ(At(DateTime::kMaxTicks, 0).ToTimePoint(), std::chrono::system_clock::time_point::max());
}

}  // namespace
