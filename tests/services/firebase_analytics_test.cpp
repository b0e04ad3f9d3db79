// Analytics events as FirebaseManager sends them: names the service takes, typed parameters in
// the map's order, an empty or none map, a none value, the SDK's refusal, and silence while
// analytics is off.

#include "engine/log.h"
#include "platform/online_services.h"
#include "services/any_value_map.h"
#include "services/firebase_manager.h"
#include "startup_rig.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace startuptest;  // NOLINT(google-build-using-namespace): the rig's names read as a list
using Quorvel::Utils::AnyValueMap;

// The events recorded after the start-up's own.
std::vector<svc::RecordedEvent> EventsAfterStart() {
  std::vector<svc::RecordedEvent> out;
  for (svc::RecordedEvent& e : StartupRig::Recorded("firebase")) {
    // The start-up also records its session counter, but as a user_property and not as an event,
    // so the kind test drops that one and the name test drops fb_analytics_initialize. What is
    // left is what the test itself sent, oldest first.
    if (e.kind == "event" && e.name != "fb_analytics_initialize") out.push_back(std::move(e));
  }
  return out;
}

struct AnalyticsTest : ::testing::Test {
  // A default Setup has analytics on, which the tests of this fixture need: with it off, LogEvent
  // drops each event and the lists they check stay empty.
  StartupRig rig{StartupRig::Setup{}};
  AnalyticsTest() {
    rig.Start();
    // The start-up writes many lines of its own. Clearing them here lets the tests count errors
    // and warnings, or expect an empty log, for their LogEvent calls alone.
    rig.World().ClearLogs();
  }
  FirebaseManager& Firebase() { return rig.Firebase(); }
};

TEST_F(AnalyticsTest, TheTypedParameterRuleInTheMapsOrder) {
  // The keys are deliberately not in alphabetical order, so a map that sorted them would fail the
  // comparison below, which is sensitive to order.
  const AnyValueMap map{{"wide", std::int64_t{10}}, {"half", 0.5f}, {"label", std::string("gold bat")}, {"count", 3}};
  Firebase().LogEvent("bat_drawn", map);
  StartupRig::Services().Drain();
  const std::vector<svc::RecordedEvent> events = EventsAfterStart();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "bat_drawn");
  // A 64-bit integer stays an integer and a float widens to a double, while a plain int goes as
  // text: 3 becomes "3". 0.5 is exact in binary, so the widened value compares equal. The space in
  // the value "gold bat" stays; only names are rewritten.
  const std::vector<svc::Parameter> expected = {
      {"wide", std::int64_t{10}}, {"half", 0.5}, {"label", std::string("gold bat")}, {"count", std::string("3")}};
  EXPECT_EQ(events[0].parameters, expected);
  EXPECT_TRUE(rig.World().Logs().Entries().empty());
}

TEST_F(AnalyticsTest, BoolsGoAsTheirTextAndDoublesAsNumbers) {
  const AnyValueMap map{{"on", true}, {"off", false}, {"real", 2.25}, {"negative", -4}};
  Firebase().LogEvent("kinds", map);
  const std::vector<svc::RecordedEvent> events = EventsAfterStart();
  ASSERT_EQ(events.size(), 1u);
  // A bool goes as "True" or "False" with a capital letter, and the int -4 as "-4"; the double
  // 2.25 keeps its type.
  const std::vector<svc::Parameter> expected = {
      {"on", std::string("True")}, {"off", std::string("False")}, {"real", 2.25}, {"negative", std::string("-4")}};
  EXPECT_EQ(events[0].parameters, expected);
}

TEST_F(AnalyticsTest, SpacesAndHyphensInEventAndParameterNamesBecomeUnderscores) {
  // The three calls take the three forms of LogEvent: with a map, with a name alone, and with a
  // ready list of parameters. Each has to rewrite names by the same rule, so "level up-now"
  // becomes "level_up_now" in one and "ready-made one" becomes "ready_made_one" in another.
  Firebase().LogEvent("level up-now", AnyValueMap{{"coin count-x", std::int64_t{1}}});
  Firebase().LogEvent("game over-now");
  Firebase().LogEvent("ready set-go",
                      std::vector<svc::Parameter>{{"ok", std::string("yes")}, {"ready-made one", std::int64_t{2}}});
  const std::vector<svc::RecordedEvent> events = EventsAfterStart();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "level_up_now");
  EXPECT_EQ(events[0].parameters, (std::vector<svc::Parameter>{{"coin_count_x", std::int64_t{1}}}));
  EXPECT_EQ(events[1].name, "game_over_now");
  EXPECT_EQ(events[2].name, "ready_set_go");
  EXPECT_EQ(events[2].parameters,
            (std::vector<svc::Parameter>{{"ok", std::string("yes")}, {"ready_made_one", std::int64_t{2}}}));
  EXPECT_EQ(rig.World().Logs().CountLevel(engine::LogLevel::Error), 0u);
}

TEST_F(AnalyticsTest, AnEmptyOrNoneMapSendsTheEventWithoutParameters) {
  Firebase().LogEvent("empty", AnyValueMap{});
  // The cast gives the null its type, so that the form taking a pointer to a map is the one
  // called.
  Firebase().LogEvent("none", static_cast<const AnyValueMap*>(nullptr));
  const std::vector<svc::RecordedEvent> events = EventsAfterStart();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "empty");
  EXPECT_TRUE(events[0].parameters.empty());
  EXPECT_EQ(events[1].name, "none");
  EXPECT_TRUE(events[1].parameters.empty());
}

// The service has no none: the entry is left out with one warning naming it, the rest goes.
TEST_F(AnalyticsTest, AParameterWithoutAValueIsLeftOutWithAWarning) {
  // The entry without a value stands between two good ones, which shows that the loop goes on
  // after it.
  AnyValueMap map{{"first", 1}, {"missing value", Quorvel::Utils::AnyValue{}}, {"last", std::int64_t{2}}};
  Firebase().LogEvent("shop", map);
  const std::vector<svc::RecordedEvent> events = EventsAfterStart();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].parameters,
            (std::vector<svc::Parameter>{{"first", std::string("1")}, {"last", std::int64_t{2}}}));
  EXPECT_EQ(rig.World().Logs().CountLevel(engine::LogLevel::Warning), 1u);
  // The warning names the parameter as it would have been sent, with the underscore already in
  // place.
  EXPECT_EQ(rig.World().LogCount("Firebase LogEvent shop: the parameter missing_value has no value and is left out"),
            1u);

  // A map of nothing but none still sends the event.
  Firebase().LogEvent("only_none", AnyValueMap{{"a", Quorvel::Utils::AnyValue{}}});
  // The record still holds "shop", so the new event is the second.
  const std::vector<svc::RecordedEvent> after = EventsAfterStart();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[1].name, "only_none");
  EXPECT_TRUE(after[1].parameters.empty());
}

// A name the service refuses: one error line with its message, nothing thrown, nothing sent.
TEST_F(AnalyticsTest, TheServicesRefusalIsLoggedAndGoesNoFurther) {
  EXPECT_NO_THROW(Firebase().LogEvent("1st_start"));
  // One refused parameter name loses the whole event: "fine" is a good name, yet it is not sent
  // without "9lives" either. The next call is one character over the service's limit of 40.
  EXPECT_NO_THROW(Firebase().LogEvent("fine", AnyValueMap{{"9lives", 1}}));
  EXPECT_NO_THROW(Firebase().LogEvent(std::string(41, 'a')));
  EXPECT_TRUE(EventsAfterStart().empty());
  EXPECT_EQ(rig.World().Logs().CountLevel(engine::LogLevel::Error), 3u);
  EXPECT_EQ(rig.World().Logs().CountContaining("Firebase LogEvent Exception:"), 3u);
  for (const auto& entry : rig.World().Logs().Entries()) {
    EXPECT_TRUE(entry.text.starts_with("Firebase LogEvent Exception:")) << entry.text;
    EXPECT_GT(entry.text.size(), std::string("Firebase LogEvent Exception:").size()) << "no message";
  }
}

TEST(FirebaseAnalyticsOff, EventsBeforeOrWithoutAnalyticsAreDroppedSilently) {
  for (const bool analytics : {false, true}) {
    StartupRig::Setup setup;
    setup.settings.enableFirebaseAnalytic = analytics;
    StartupRig rig(setup);
    // Before the dependency check has even been asked for.
    rig.Firebase().LogEvent("early", AnyValueMap{{"a", 1}, {"b", Quorvel::Utils::AnyValue{}}});
    rig.Firebase().LogEvent("early_plain");
    rig.Start();
    // Sent only in the run with analytics off; in the other run analytics is ready by now and the
    // event would be recorded.
    if (!analytics) rig.Firebase().LogEvent("never", AnyValueMap{{"a", 1}, {"b", Quorvel::Utils::AnyValue{}}});
    std::vector<std::string> names;
    for (const svc::RecordedEvent& e : StartupRig::Recorded("firebase")) names.push_back(e.name);
    // Early events are not kept for later either: with analytics on, the record holds the
    // start-up's own two entries and no "early".
    const std::vector<std::string> expected =
        analytics ? std::vector<std::string>{"fb_analytics_initialize", "qvl_open_session"}
                  : std::vector<std::string>{};
    EXPECT_EQ(names, expected);
    // The maps hold an entry without a value, which would bring a warning with the event's name in
    // it if the call got as far as reading parameters. No line with the name means it returned
    // before that.
    EXPECT_EQ(rig.World().Logs().CountContaining("early"), 0u);
    EXPECT_EQ(rig.World().Logs().CountContaining("never"), 0u);
  }
}

}  // namespace
