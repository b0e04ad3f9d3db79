/*
 * Checks how JSON is read and how failures are told apart: text that does not parse, a top level
 * of the wrong kind, a missing file or resource, and a field of the wrong type. Parsing and
 * reading both give a JsonDocument, which tests true when its fault is None and otherwise carries
 * an error text. JsonField then looks up one field in a parsed object and reports a wrong type
 * through a string the caller passes in.
 */
#include "engine/json_data.h"

#include "engine/engine.h"
#include "engine/testing/log_capture.h"
#include "engine/testing/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using engine::JsonFault;
using engine::JsonTop;
using engine::JsonType;

TEST(JsonData, ParseAnswersTheDocumentOrSaysWhereAndWhyItIsNotJson) {
  // Errors are compared whole, including the parser's own wording. Columns count from 1: in the
  // second line of the unfinished array, two spaces and "[1," fill five columns, so the end is
  // reported at column 6. In "{ nope" the fault is at column 4, the "o" that cannot follow "n" in
  // a literal.
  const struct {
    const char* text;
    JsonTop top;
    JsonFault fault;
    const char* error;
  } cases[] = {
      {R"({"a": 1})", JsonTop::Object, JsonFault::None, ""},
      {"[1, 2]", JsonTop::Any, JsonFault::None, ""},
      {"[1, 2]", JsonTop::Object, JsonFault::NotObject, "not a JSON object but array"},
      {"{\"a\":\n  [1,", JsonTop::Object, JsonFault::Syntax,
       "not valid JSON at line 2, column 6: syntax error while parsing value - unexpected end of input; "
       "expected '[', '{', or a literal"},
      {"{ nope", JsonTop::Any, JsonFault::Syntax,
       "not valid JSON at line 1, column 4: syntax error while parsing object key - invalid literal; "
       "last read: '{ no'; expected string literal"},
      {"[1e999]", JsonTop::Any, JsonFault::Syntax, "not valid JSON: number overflow parsing '1e999'"},
      {"", JsonTop::Any, JsonFault::Syntax,
       "not valid JSON at line 1, column 1: syntax error while parsing value - unexpected end of input; "
       "expected '[', '{', or a literal"},
  };
  for (const auto& c : cases) {
    const engine::JsonDocument document = engine::ParseJson(c.text, c.top);
    EXPECT_EQ(document.fault, c.fault) << c.text;
    EXPECT_EQ(document.error, c.error) << c.text;
    EXPECT_EQ(static_cast<bool>(document), c.fault == JsonFault::None) << c.text;
  }
  EXPECT_EQ(engine::ParseJson(R"({"a": [1, 2]})").json["a"][1], 2);
}

TEST(JsonData, FilesAndResourcesThatAreMissingSaySo) {
  engine::testing::LogCapture capture;
  engine::testing::TempFolder folder{"slugger-json"};
  fs::create_directories(folder / "res" / "sim");
  std::ofstream(folder / "res" / "sim" / "odd.json") << R"({"offline": true})";
  engine::EngineConfig config;
  // Resource names are relative to this folder and leave out the extension: "sim/odd" is read from
  // res/sim/odd.json.
  config.resourcesPath = folder / "res";
  config.dataPath = folder / "data";
  // The engine has to exist before the resource reads below, since it is what carries the
  // configured paths.
  engine::Engine engine(config);

  const engine::JsonDocument resource = engine::ReadJsonResource("sim/odd", JsonTop::Object);
  ASSERT_TRUE(resource) << resource.error;
  EXPECT_EQ(resource.json["offline"], true);
  const engine::JsonDocument missing = engine::ReadJsonResource("sim/none");
  EXPECT_EQ(missing.fault, JsonFault::Missing);
  EXPECT_EQ(missing.error, "the resource is missing");

  EXPECT_TRUE(engine::ReadJsonFile(folder / "res" / "sim" / "odd.json"));
  // A plain file is named by its full path with extension. It shares the Missing fault with
  // resources but has its own error text.
  const engine::JsonDocument file = engine::ReadJsonFile(folder / "nothing.json");
  EXPECT_EQ(file.fault, JsonFault::Missing);
  EXPECT_EQ(file.error, "cannot be read");
}

TEST(JsonData, AFieldOfTheWrongKindIsNamedByItsPath) {
  // Kept in a local for the whole test, because JsonField returns pointers into it.
  const engine::Json object = engine::ParseJson(R"({"n": 1.5, "i": 3, "t": "x", "l": [], "o": {}, "b": false})").json;
  // Three outcomes: a field of the right type is found, an absent one gives null with no error,
  // and a wrong type gives null with an error. Callers can so treat a field as optional and still
  // reject a bad one.
  const struct {
    const char* key;
    JsonType type;
    bool found;
    const char* error;
  } cases[] = {
      {"n", JsonType::Number, true, ""},
      {"i", JsonType::Number, true, ""},
      {"t", JsonType::Text, true, ""},
      {"l", JsonType::Array, true, ""},
      {"o", JsonType::Object, true, ""},
      {"b", JsonType::Bool, true, ""},
      {"missing", JsonType::Number, false, ""},
      {"t", JsonType::Number, false, "at.t must be a number"},
      {"n", JsonType::Text, false, "at.n must be a text"},
      {"o", JsonType::Array, false, "at.o must be an array"},
      {"l", JsonType::Object, false, "at.l must be an object"},
      {"i", JsonType::Bool, false, "at.i must be true or false"},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so an error from the case before cannot show up where none is expected.
    std::string error;
    const engine::Json* field = engine::JsonField(object, c.key, c.type, std::string("at.") + c.key, error);
    EXPECT_EQ(field != nullptr, c.found) << c.key;
    if (field != nullptr) {
      // Compared by address: the result is the field inside the object, not a copy.
      EXPECT_EQ(field, &object[c.key]);
    }
    EXPECT_EQ(error, c.error) << c.key;
  }
}

}  // namespace
