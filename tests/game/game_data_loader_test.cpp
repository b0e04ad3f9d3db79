/*
 * Checks how JSON documents become bat profiles, waves, the court layout and the stage generator's
 * settings, and how bad ones are turned away. Good input is compared with the expected values and
 * must log no error. Bad input comes from tables that pair a document, or an edit to the shipped
 * one, with the rule it breaks; the reader must return no value and log one error made of the
 * document's origin and that rule. The read functions take text and an origin, while the load
 * functions fetch a resource, so the tests that load set up a World.
 */
#include "game/game_data_loader.h"

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/scene_object.h"
#include "engine/testing/log_capture.h"
#include "engine/testing/world.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using engine::LogLevel;
using engine::testing::LogCapture;
using engine::testing::World;
using Json = nlohmann::json;

// The one error a rejected document logs.
std::string gameDataError(const std::string& origin, const std::string& rule) {
  return "Game data \"" + origin + "\": " + rule;
}

// Two counts are needed: the first rules out a second error of other wording, the second ties the
// single error to the expected text. The capture must cover one rejected document only, or the
// count of one fails.
void expectOnlyError(const LogCapture& log, const std::string& text) {
  EXPECT_EQ(log->CountLevel(LogLevel::Error), 1u);
  EXPECT_EQ(log->Count(LogLevel::Error, text), 1u) << "expected: " << text;
}

// The first area leaves out scoreMultiplier and coins, the second all but its radius, and both
// load without an error. A left-out order stays 0, although a written order must lie from 1 to 5,
// so the range rule binds only keys that are present.
TEST(GameDataLoaderTest, BatAreaKeysLeftOutKeepTheirDefaults) {
  LogCapture log;
  const auto profile = readBatProfile(
      R"({"batHitAreas": [{"order": 1, "radius": 0.3, "tag": "OK", "damage": 10}, {"radius": 0.1}]})", "bat");
  ASSERT_TRUE(profile.has_value());
  ASSERT_EQ(profile->batHitAreas.size(), 2u);
  const BatHitArea& outer = profile->batHitAreas[0];
  EXPECT_EQ(outer.order, 1);
  EXPECT_FLOAT_EQ(outer.radius, 0.3f);
  EXPECT_EQ(outer.scoreMultiplier, 1.0f);
  EXPECT_EQ(outer.coins, 1);
  EXPECT_EQ(outer.tag, "OK");
  EXPECT_EQ(outer.damage, 10.0f);
  EXPECT_EQ(profile->batHitAreas[1], (BatHitArea{0, 0.1f, 1.0f, 1, "", 0.0f}));
  EXPECT_EQ(log->CountLevel(LogLevel::Error), 0u);
}

// The faults sit at different depths: the JSON text, the root, the array, an area, one value, or
// the relation between neighbouring areas.
TEST(GameDataLoaderTest, ABadBatProfileIsOneErrorNamingItsRule) {
  const std::string two = R"({"radius": 0.3}, {"radius": 0.2})";
  struct Case {
    std::string text;
    std::string rule;
  };
  // A coin count of 1.5 is not whole and fails the type rule, while 4294967296 is whole and is
  // quoted in full by the range rule, so it must not be narrowed to 32 bits first. The radius must
  // shrink strictly and is compared with its neighbour: 0.2 after 0.2 fails, and 0.25 fails
  // against the 0.2 before it although it is below 0.3.
  const std::vector<Case> cases = {
      {"{\"batHitAreas\": [", "it is not valid JSON"},
      {"[]", "it must be a JSON object"},
      {"{}", "a bat profile needs at least two hit areas in batHitAreas, it has 0"},
      {R"({"batHitAreas": [{"radius": 0.3}]})", "a bat profile needs at least two hit areas in batHitAreas, it has 1"},
      {R"({"batHitAreas": {"radius": 0.3}})", "batHitAreas must be an array"},
      {R"({"batHitAreas": [{"radius": 0.3}, 7]})", "batHitAreas[1] must be an object"},
      {R"({"batHitAreas": [{"radius": "wide"}, {"radius": 0.2}]})", "batHitAreas[0].radius must be a number"},
      {R"({"batHitAreas": [{"radius": 0.3}, {"radius": 0.2, "coins": 1.5}]})",
       "batHitAreas[1].coins must be a whole number that fits 32 bits"},
      {R"({"batHitAreas": [{"radius": 0.3, "order": 4294967296}, {"radius": 0.2}]})",
       "batHitAreas[0].order must be a whole number from 1 to 5, not 4294967296"},
      {R"({"batHitAreas": [{"radius": 0.3, "tag": 5}, {"radius": 0.2}]})", "batHitAreas[0].tag must be a text"},
      {R"({"batHitAreas": [{"radius": 0.3, "damage": 1e300}, {"radius": 0.2}]})",
       "batHitAreas[0].damage must be a number from 0 to 1000000, not 1e+300"},
      {R"({"batHitAreas": [{"radius": 0.3, "order": 6}, {"radius": 0.2}]})",
       "batHitAreas[0].order must be a whole number from 1 to 5, not 6"},
      {R"({"batHitAreas": [{"radius": 0.3}, {"radius": 0.2, "coins": -1}]})",
       "batHitAreas[1].coins must be a whole number from 0 to 1000, not -1"},
      {R"({"batHitAreas": [{"radius": 11}, {"radius": 0.2}]})",
       "batHitAreas[0].radius must be a number from 0 to 10, not 11"},
      {R"({"batHitAreas": [{"radius": 0.3, "scoreMultiplier": -0.5}, {"radius": 0.2}]})",
       "batHitAreas[0].scoreMultiplier must be a number from 0 to 1000, not -0.5"},
      {R"({"batHitAreas": [{"radius": 0.2}, {"radius": 0.2}]})",
       "the radius must shrink from the outermost hit area inwards, but batHitAreas[1] is not smaller than "
       "batHitAreas[0]"},
      {R"({"batHitAreas": [{"radius": 0.3}, {"radius": 0.2}, {"radius": 0.25}]})",
       "the radius must shrink from the outermost hit area inwards, but batHitAreas[2] is not smaller than "
       "batHitAreas[1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LogCapture log;
    EXPECT_FALSE(readBatProfile(c.text, "batProfiles/bx").has_value());
    expectOnlyError(log, gameDataError("batProfiles/bx", c.rule));
  }
}

// A resource that is not there is reported in the same form as a bad document. loadBatProfile puts
// "batProfiles/" in front of its argument, so "b9" is named as "batProfiles/b9".
TEST(GameDataLoaderTest, AMissingResourceIsAnErrorNamingIt) {
  World world;
  EXPECT_FALSE(loadBatProfile("b9").has_value());
  EXPECT_TRUE(world.Logged(gameDataError("batProfiles/b9", "the resource is missing")));
  EXPECT_FALSE(loadCourtLayout("game/nothing").has_value());
  EXPECT_TRUE(world.Logged(gameDataError("game/nothing", "the resource is missing")));
  EXPECT_FALSE(loadBatProfile("../config/settings").has_value());  // stays inside resources/
}

// moveType is stored as the enumeration's number: 0 is ConstantSpeed, 5 XPortal and 6 XPos. A
// blueprint without attributes gets an empty list, and a key the move type does not need, like
// "note", is kept in its place.
TEST(GameDataLoaderTest, AWaveReadsInItsJsonShape) {
  LogCapture log;
  const auto wave = readWave(R"({"ballBlueprint": {"dynamicsBlueprints": [
      {"moveType": 0, "attributes": [{"key": "speed_y_min", "value": 0.5}, {"key": "speed_y_max", "value": 1}]},
      {"moveType": 5},
      {"moveType": 6, "attributes": [{"key": "toYRatio", "value": 2.8}, {"key": "note", "value": -3}]}]}})",
                             "wave");
  ASSERT_TRUE(wave.has_value());
  const Wave expected{{{
      {BallMoveType::ConstantSpeed, {{"speed_y_min", 0.5f}, {"speed_y_max", 1.0f}}},
      {BallMoveType::XPortal, {}},
      {BallMoveType::XPos, {{"toYRatio", 2.8f}, {"note", -3.0f}}},
  }}};
  EXPECT_EQ(*wave, expected);
  EXPECT_EQ(log->CountLevel(LogLevel::Error), 0u);

  // The move type must be a number, so even the right name "Fade" is refused. A value written as
  // the text "1" is refused too, although XPortal needs no keys at all.
  const std::vector<std::pair<std::string, std::string>> bad = {
      {R"({"ballBlueprint": {"dynamicsBlueprints": [{"moveType": 6, "attributes": [{"key": "toYRatio", "value": 2},
          {"key": "toYRatio", "value": 4}]}]}})",
       "ballBlueprint.dynamicsBlueprints[0] repeats the key \"toYRatio\""},
      {R"({"ballBlueprint": {"dynamicsBlueprints": [{"moveType": 0, "attributes": [{"key": "speed_y_min", "value": 1}]}]}})",
       "ballBlueprint.dynamicsBlueprints[0] lacks the key \"speed_y_max\" that ConstantSpeed reads"},
      {R"({"ballBlueprint": {"dynamicsBlueprints": [{"moveType": "Fade"}]}})",
       "ballBlueprint.dynamicsBlueprints[0].moveType must be a whole number that fits 32 bits"},
      {R"({"ballBlueprint": {"dynamicsBlueprints": [{"moveType": 5, "attributes": [{"key": "a", "value": "1"}]}]}})",
       "ballBlueprint.dynamicsBlueprints[0].attributes[0].value must be a number"},
  };
  for (const auto& [text, rule] : bad) {
    LogCapture badLog;
    EXPECT_FALSE(readWave(text, "wave").has_value());
    expectOnlyError(badLog, gameDataError("wave", rule));
  }
}

// Builds the shipped layout under a root and walks CourtLayout::points(), the table that pairs a
// point's name with its member in Court and in CourtLayout.
TEST(GameDataLoaderTest, TheShippedCourtBuildsItsPointsInTheScene) {
  World world;
  const auto layout = loadCourtLayout();
  ASSERT_TRUE(layout.has_value());
  engine::SceneObject* root = engine::CreateObject("court");
  // Moving the root off the origin tells local positions from world ones: the points must still
  // read as the layout's own numbers, without 10 and 20 added.
  root->GetTransform().SetPosition({10.0f, 20.0f, 0.0f});
  const Court court = layout->build(&root->GetTransform());
  ASSERT_EQ(CourtLayout::points().size(), 8u);
  for (const CourtPoint& point : CourtLayout::points()) {
    // The table holds pointers to members, so one loop reaches the eight transforms of the court
    // and the eight positions of the layout.
    const engine::Ref<engine::Transform>& transform = court.*point.transform;
    ASSERT_TRUE(transform) << point.name;
    EXPECT_EQ(transform->Object().Name(), point.name);
    EXPECT_EQ(transform->Parent(), &root->GetTransform());
    EXPECT_NEAR(transform->Position().x, ((*layout).*point.position).x, 1e-3f);
    EXPECT_NEAR(transform->Position().y, ((*layout).*point.position).y, 1e-3f);
  }
  // The loop takes name and member from the same table row, so a row naming the wrong member could
  // agree with itself; this reads one member directly.
  EXPECT_EQ(court.pt_visualRight->Object().Name(), "pt_visualRight");
  // Portrait: the pitch runs down the screen from the release point to the sweet spot.
  EXPECT_GT(layout->pt_ball.y, layout->pt_strike.y);
  EXPECT_EQ(world.Logs().CountLevel(LogLevel::Error), 0u);
}

// Reading stops at the first fault. Three of the cases lack pt_left and pt_right besides having a
// bad pt_strike, and still only the pt_strike error may appear, so that point has to be read
// before them.
TEST(GameDataLoaderTest, ABadCourtIsOneErrorNamingItsRule) {
  const std::string rest = R"("pt_bat": [0, 0], "pt_bat_game": [0, 0], "pt_ball": [0, 400])";
  // The index in pt_strike[1] is the coordinate, here y. Left and right are compared strictly: 540
  // against 540 fails, not only a swapped pair.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{" + rest + R"(, "pt_left": [-500, 0], "pt_right": [500, 0], "pt_visualLeft": [-540, 0],
          "pt_visualRight": [540, 0]})",
       "the point \"pt_strike\" is missing"},
      {R"({"pt_strike": [0], )" + rest + "}", "pt_strike must be [x, y] or [x, y, z]"},
      {R"({"pt_strike": [0, "low"], )" + rest + "}", "pt_strike must be [x, y] or [x, y, z]"},
      {R"({"pt_strike": [0, 1e300], )" + rest + "}",
       "pt_strike[1] must be a number from -1000000 to 1000000, not 1e+300"},
      {R"({"pt_strike": [0, -576, 0], )" + rest + R"(, "pt_left": [500, 0], "pt_right": [-500, 0],
          "pt_visualLeft": [-540, 0], "pt_visualRight": [540, 0]})",
       "pt_right must lie right of pt_left"},
      {R"({"pt_strike": [0, -576, 0], )" + rest + R"(, "pt_left": [-500, 0], "pt_right": [500, 0],
          "pt_visualLeft": [540, 0], "pt_visualRight": [540, 0]})",
       "pt_visualRight must lie right of pt_visualLeft"},
  };
  for (const auto& [text, rule] : cases) {
    LogCapture log;
    EXPECT_FALSE(readCourtLayout(text, "game/court").has_value());
    expectOnlyError(log, gameDataError("game/court", rule));
  }
}

// The shipped generator settings, as a document a test may break.
Json shippedSettings() {
  const auto text = engine::Resources::LoadText(kStagesGeneratorPath);
  // A missing resource gives a null Json, which the caller's is_object check catches; malformed
  // text makes parse throw instead.
  return text ? Json::parse(*text) : Json();
}

// Other cases count on the shipped numbers: the broken settings below quote 8 blueprints, an
// offset of 1 and 10070 stages, so a change to the data may call for a change there.
TEST(GameDataLoaderTest, TheShippedGeneratorSettingsLoad) {
  World world;
  const auto settings = loadStagesGeneratorSettings();
  ASSERT_TRUE(settings.has_value());
  EXPECT_GE(settings->stagesBlueprint.size(), 3u + static_cast<std::size_t>(settings->bossPowerOffset));
  EXPECT_GE(settings->bossProfiles.size(), 6u);
  EXPECT_EQ(settings->bossPowerOffset, 1);
  EXPECT_EQ(settings->numSubStagesPerStage, 12);
  // The last stage is the endStage of the last blueprint. Counting from 0, stages 0 to 79 make 80
  // in all.
  EXPECT_EQ(settings->lastStage(), 79);
  EXPECT_EQ(settings->stagesBlueprint[0].startStage, 0);
  for (std::size_t i = 1; i < settings->stagesBlueprint.size(); i++) {
    // Blueprints follow each other without gaps, so a stage's index is its number.
    EXPECT_EQ(settings->stagesBlueprint[i].startStage, settings->stagesBlueprint[i - 1].endStage + 1);
  }
  EXPECT_EQ(world.Logs().CountLevel(LogLevel::Error), 0u);
}

// Apart from the one edit the document is the shipped one, which loads, so the single error must
// come from the edit.
TEST(GameDataLoaderTest, BrokenGeneratorSettingsAreOneErrorNamingTheRule) {
  World world;
  const Json shipped = shippedSettings();
  ASSERT_TRUE(shipped.is_object());
  struct Case {
    std::function<void(Json&)> breakIt;
    std::string rule;
  };
  // Some edits lean on the shipped content: erase(3) drops the fourth attribute and expects it to
  // be peaks_max, and index 7 is the last of 8 blueprints. The offset must be strictly below the
  // number of blueprints, so 8 against 8 fails. An endStage of 9999 passes its own range, but
  // stages 0 to 9999 are 10000, and the other seven blueprints add 70, which makes 10070.
  const std::vector<Case> cases = {
      {[](Json& d) { d["stagesBlueprint"] = Json::array({d["stagesBlueprint"][0]}); },
       "there must be more stage blueprints than the boss offset (1 blueprints, bossPowerOffset 1)"},
      {[](Json& d) { d["bossPowerOffset"] = 8; },
       "there must be more stage blueprints than the boss offset (8 blueprints, bossPowerOffset 8)"},
      {[](Json& d) { d["bossPowerOffset"] = -1; }, "bossPowerOffset must be a whole number from 0 to 100, not -1"},
      {[](Json& d) { d["bossPowerOffset"] = "1"; }, "bossPowerOffset must be a whole number that fits 32 bits"},
      {[](Json& d) { d["bossProfiles"] = Json::array(); }, "there must be at least one boss profile"},
      {[](Json& d) { d.erase("bossProfiles"); }, "there must be at least one boss profile"},
      {[](Json& d) { d["stagesBlueprint"].back()["endStage"] = 0; },
       "the last stage (endStage of the last blueprint) must not be 0"},
      {[](Json& d) { d["minBossHP"] = d["maxBossHP"].get<int>() + 1; }, "minBossHP must not be greater than maxBossHP"},
      {[](Json& d) { d["stagesBlueprint"][2]["combinedBallDynamics"] = Json::array(); },
       "stagesBlueprint[2] must list at least one kind of pitch"},
      {[](Json& d) { d["stagesBlueprint"][1]["combinedBallDynamics"][2] = "normal_curvd"; },
       "stagesBlueprint[1].combinedBallDynamics[2] is not a kind of pitch: \"normal_curvd\""},
      {[](Json& d) { d["stagesBlueprint"][1]["combinedBallDynamics"][0] = 6; },
       "stagesBlueprint[1].combinedBallDynamics[0] is not a kind of pitch: 6"},
      {[](Json& d) { d.erase("normal_fade_start"); }, "the pitch template \"normal_fade_start\" is missing"},
      {[](Json& d) { d["normal_curved_end"]["ballBlueprint"]["dynamicsBlueprints"][1]["attributes"].erase(3); },
       "normal_curved_end.ballBlueprint.dynamicsBlueprints[1] lacks the key \"peaks_max\" that Curved reads"},
      {[](Json& d) {
         auto& attributes = d["normal_start"]["ballBlueprint"]["dynamicsBlueprints"][0]["attributes"];
         // The first attribute is speed_start_y_min; adding it again repeats the key with the same
         // value, which is refused too.
         attributes.push_back(attributes[0]);
       },
       "normal_start.ballBlueprint.dynamicsBlueprints[0] repeats the key \"speed_start_y_min\""},
      {[](Json& d) { d["normal_end"]["ballBlueprint"]["dynamicsBlueprints"] = "fast"; },
       "normal_end.ballBlueprint.dynamicsBlueprints must be an array"},
      // Numbers out of their ranges: each would have cost gigabytes or overflowed an int.
      {[](Json& d) { d["stagesBlueprint"].back()["endStage"] = 20000000; },
       "stagesBlueprint[7].endStage must be a whole number from 0 to 9999, not 20000000"},
      {[](Json& d) {
         d["stagesBlueprint"][0]["startStage"] = std::numeric_limits<int>::min();
         d["stagesBlueprint"][0]["endStage"] = std::numeric_limits<int>::max();
       },
       "stagesBlueprint[0].startStage must be a whole number from 0 to 9999, not -2147483648"},
      {[](Json& d) { d["stagesBlueprint"][0]["endStage"] = 9999; },
       "the stage blueprints cover 10070 stages in all, more than 10000"},
      {[](Json& d) { d["maxBossHP"] = std::numeric_limits<int>::max(); },
       "maxBossHP must be a whole number from 1 to 1000000, not 2147483647"},
      {[](Json& d) { d["minBossHP"] = 0; }, "minBossHP must be a whole number from 1 to 1000000, not 0"},
      {[](Json& d) { d["numSubStagesPerStage"] = 0; },
       "numSubStagesPerStage must be a whole number from 1 to 1000, not 0"},
      {[](Json& d) { d["bossPowerOffset"] = 101; }, "bossPowerOffset must be a whole number from 0 to 100, not 101"},
      {[](Json& d) { d["normal_start"]["ballBlueprint"]["dynamicsBlueprints"][0]["attributes"][0]["value"] = -2e6; },
       "normal_start.ballBlueprint.dynamicsBlueprints[0].attributes[0].value must be a number from -1000000 to "
       "1000000, not -2000000.0"},
  };
  for (std::size_t i = 0; i < cases.size(); i++) {
    SCOPED_TRACE(cases[i].rule);
    // A new copy per case: an edit left in a shared document would carry over into the next case
    // and could set off a different rule.
    Json document = shipped;
    cases[i].breakIt(document);
    LogCapture log;
    EXPECT_FALSE(readStagesGeneratorSettings(document.dump(), "game/stagesGenerator").has_value());
    expectOnlyError(log, gameDataError("game/stagesGenerator", cases[i].rule));
  }
}

// A failed load must leave the generator as the last good one left it, not empty or half filled.
TEST(GameDataLoaderTest, AGeneratorKeepsItsSettingsWhenALoadFails) {
  World world;
  StagesGenerator* generator = engine::CreateObject("generator")->AddComponent<StagesGenerator>();
  ASSERT_TRUE(generator->loadSettings(kStagesGeneratorPath));
  // A copy, not a reference, which would compare the generator with itself below.
  const std::vector<StagesBlueprint> before = generator->stagesBlueprint;
  EXPECT_FALSE(generator->loadSettings("game/missing"));
  EXPECT_EQ(generator->stagesBlueprint, before);
  EXPECT_EQ(generator->bossProfiles.size(), 8u);
}

}  // namespace
