// The services profile: the shipped one, every key, and refusals that name the file and the key.

#include "platform/services_profile.h"

#include "engine/testing/world.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace {

using namespace platform::services;

TEST(ServicesProfileTest, TheShippedProfileReadsWithoutErrors) {
  engine::testing::World world;
  // LoadDefault returns a profile and no error text, so trouble with it has to be looked for in
  // the captured log.
  const ServicesProfile profile = ServicesProfile::LoadDefault();
  EXPECT_EQ(world.Logs().CountLevel(engine::LogLevel::Error), 0u);
  EXPECT_EQ(profile.dependencyStatus, DependencyStatus::Available);
  EXPECT_EQ(profile.fetchOutcome, FetchOutcome::Ok);
  EXPECT_FALSE(profile.messages.empty());
}

TEST(ServicesProfileTest, EveryKeyIsRead) {
  const auto parsed = ServicesProfile::Parse(R"({
    "dependencyStatus": "UnavailablePermission", "latency": 1.5,
    "fetch": { "outcome": "serverError", "fetchesPerHour": 4 },
    "messages": [ { "from": "me", "notification": { "title": "T", "body": "B" }, "link": "L",
                    "data": [ { "key": "z", "value": "1" }, { "key": "a" } ] }, {} ] })",
                                             "p.json");
  // The streamed part is evaluated only when the assertion fails. That matters, as std::get would
  // throw on a parsed profile.
  ASSERT_TRUE(std::holds_alternative<ServicesProfile>(parsed)) << std::get<std::string>(parsed);
  const ServicesProfile& p = std::get<ServicesProfile>(parsed);
  EXPECT_EQ(p.dependencyStatus, DependencyStatus::UnavailablePermission);
  EXPECT_EQ(p.latency, 1.5);
  EXPECT_EQ(p.fetchOutcome, FetchOutcome::ServerError);
  EXPECT_EQ(p.fetchesPerHour, 4);
  ASSERT_EQ(p.messages.size(), 2u);
  EXPECT_EQ(p.messages[0].from, "me");
  EXPECT_EQ(p.messages[0].notification->body, "B");
  EXPECT_EQ(p.messages[0].link, "L");
  // The pairs keep the order of the file, "z" before "a", and a pair without a value gets an empty
  // one.
  EXPECT_EQ(p.messages[0].data, (std::vector<std::pair<std::string, std::string>>{{"z", "1"}, {"a", ""}}));
  // An empty object is a valid message, and a notification that was not given stays absent and is
  // not made up empty.
  EXPECT_FALSE(p.messages[1].notification.has_value());
}

TEST(ServicesProfileTest, RefusalsNameTheFileAndTheKey) {
  // Pairs a profile text with a fragment its refusal must contain, usually the path of the
  // offending key.
  struct Case {
    std::string text;
    std::string names;
  };
  // Each text breaks one rule: a wrong type, an unknown word or key, a missing key, or a value out
  // of range such as a latency of 61 or a name of 1001 characters.
  const Case cases[] = {
      {"[]", "not a JSON object"},
      {"{", "not a JSON object"},
      {R"({"dependencyStatus": "Fine"})", "dependencyStatus"},
      {R"({"dependencyStatus": 0})", "dependencyStatus"},
      {R"({"latency": -1})", "latency"},
      {R"({"latency": 61})", "latency"},
      {R"({"latency": "slow"})", "latency"},
      {R"({"fetch": []})", "fetch must be an object"},
      {R"({"fetch": {"outcome": "maybe"}})", "fetch.outcome"},
      {R"({"fetch": {"fetchesPerHour": 2.5}})", "fetch.fetchesPerHour"},
      {R"({"fetch": {"fetchesPerHour": 1001}})", "fetch.fetchesPerHour"},
      {R"({"fetch": {"speed": 1}})", "fetch.speed"},
      {R"({"messages": {}})", "messages must be an array"},
      {R"({"messages": [1]})", "messages[0]"},
      {R"({"messages": [{"from": 3}]})", "messages[0].from"},
      {R"({"messages": [{"notification": {"title": "a", "icon": "x"}}]})", "messages[0].notification.icon"},
      {R"({"messages": [{"data": [{"value": "v"}]}]})", "messages[0].data[0] has no key"},
      {R"({"messages": [{"data": {"k": "v"}}]})", "messages[0].data must be an array"},
      {R"({"messages": [{"from": ")" + std::string(1001, 'x') + R"("}]})", "messages[0].from"},
      {R"({"tokens": true})", "unknown key \"tokens\""},
  };
  for (const Case& c : cases) {
    // Cut to 80 characters because one of the texts holds a value of 1001.
    SCOPED_TRACE(c.text.substr(0, 80));
    const auto parsed = ServicesProfile::Parse(c.text, "odd.json");
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
    const std::string& error = std::get<std::string>(parsed);
    // The name handed to Parse must open the message, so that a reader knows which profile to
    // mend.
    EXPECT_EQ(error.rfind("Services profile odd.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.names), std::string::npos) << error;
  }
  std::string many = R"({"messages": [)";
  // A comma goes before each item but the first. Empty messages are valid, as the test above
  // shows, so only their number, 21, can be the reason for the refusal.
  for (int i = 0; i < 21; i++) many += std::string(i ? "," : "") + "{}";
  many += "]}";
  EXPECT_TRUE(std::holds_alternative<std::string>(ServicesProfile::Parse(many, "odd.json")));
}

}  // namespace
