// The content server's checks of outside text: request paths, analytics batches, the one-line
// form of a batch, the log's escaping, and the command line.

#include "content_server/request_checks.h"

#include "content_server/command_line.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <regex>
#include <string>
#include <vector>

namespace {

using tools::CheckBatch;
using tools::CheckRequestPath;

// The relative form is the path without its leading slash; a trailing slash stays. Dots are
// refused only as a whole segment "." or "..", so "a..b", ".hidden" and "..." pass.
TEST(RequestPath, SafePathsNameWhatIsBelowTheFolder) {
  struct Case {
    const char* path;
    const char* relative;
  };
  const Case cases[] = {
      {"/", ""},
      {"/remote_config.json", "remote_config.json"},
      {"/bundles/table.assetbundle", "bundles/table.assetbundle"},
      {"/bundles/", "bundles/"},
      {"/a..b/.hidden", "a..b/.hidden"},
      {"/...", "..."},
  };
  for (const Case& c : cases) {
    const tools::PathCheck check = CheckRequestPath(c.path);
    EXPECT_TRUE(check.ok) << c.path << ": " << check.why;
    EXPECT_EQ(check.relative, c.relative) << c.path;
  }
}

TEST(RequestPath, PathsThatCouldLeaveTheFolderAreRefused) {
  struct Case {
    std::string path;
    const char* why;
  };
  // Segments are refused, not resolved: "/a/.." would only lead back to the folder itself and
  // still fails. The explicit length 11 keeps the bytes after the NUL; without it the string would
  // end as "/a.txt", a good path. In "/..\\secret" the segment is not exactly "..", so the
  // backslash has to be the reason.
  const Case cases[] = {
      {"", "does not start with '/'"},
      {"etc/passwd", "does not start with '/'"},
      {"/../secret", "\"..\" segment"},
      {"/a/../../secret", "\"..\" segment"},
      {"/a/..", "\"..\" segment"},
      {"/./a", "\".\" segment"},
      {"//etc/passwd", "empty segment"},
      {"/a//b", "empty segment"},
      {std::string("/a.txt\0.png", 11), "NUL"},
      {"/..\\secret", "backslash"},
  };
  for (const Case& c : cases) {
    const tools::PathCheck check = CheckRequestPath(c.path);
    // The path goes through Printable because a case may hold bytes such as NUL that would garble
    // the failure message.
    EXPECT_FALSE(check.ok) << tools::Printable(c.path);
    EXPECT_NE(check.why.find(c.why), std::string::npos) << tools::Printable(c.path) << ": " << check.why;
  }
}

TEST(AnalyticsBatch, ArraysOfObjectsAreCounted) {
  struct Case {
    const char* body;
    std::size_t count;
  };
  // Only the elements of the outer array count. The last case has an array, a nested object and
  // brackets inside a string, and still gives 2.
  const Case cases[] = {
      {"[]", 0},
      {"[{}]", 1},
      {R"([{"name":"qvl_open_session","id":"e1"},{"name":"af_open_session","id":"e2"}])", 2},
      {"[\n  {\"a\": [1, {\"b\": null}]},\n  {\"s\": \"[[[\"}\n]\n", 2},
  };
  for (const Case& c : cases) {
    const tools::BatchCheck check = CheckBatch(c.body);
    EXPECT_TRUE(check.ok) << c.body << ": " << check.error;
    EXPECT_EQ(check.count, c.count) << c.body;
  }
}

TEST(AnalyticsBatch, AnythingElseIsRefusedWithAReason) {
  struct Case {
    std::string body;
    const char* why;
  };
  // Elements are numbered from 0, and the first one that is not an object is named. The two deep
  // cases are not valid JSON either, but the depth must be the reason given. The second has one
  // '[' and 64 '{', which makes 65 levels, one more than allowed.
  const Case cases[] = {
      {"", "not JSON"},
      {"[{\"a\":1}", "not JSON"},
      {"[{}] trailing", "not JSON"},
      {"{\"name\":\"x\"}", "not object"},
      {"42", "not number"},
      {"[1]", "element 0 of the batch is number"},
      {"[{}, \"x\"]", "element 1 of the batch is string"},
      {"[{}, []]", "element 1 of the batch is array"},
      {std::string(100000, '['), "nested deeper than 64"},
      {"[" + std::string(64, '{') + std::string(64, '}') + "]", "nested deeper than 64"},
  };
  for (const Case& c : cases) {
    const tools::BatchCheck check = CheckBatch(c.body);
    // Only the first 40 characters are shown, as one body is 100000 characters long.
    EXPECT_FALSE(check.ok) << c.body.substr(0, 40);
    EXPECT_NE(check.error.find(c.why), std::string::npos) << c.body.substr(0, 40) << ": " << check.error;
  }
  // Brackets inside strings are not nesting.
  EXPECT_TRUE(CheckBatch("[{\"s\":\"" + std::string(1000, '[') + "\"}]").ok);
  // Exactly at the limit: the outer array, the object and 62 inner arrays make 64 levels.
  EXPECT_TRUE(CheckBatch("[{\"a\":" + std::string(62, '[') + std::string(62, ']') + "}]").ok);
}

// JSON does not allow a raw line break inside a string, so the breaks in a valid batch are only
// layout and can go without changing its value. Those before and after the array go too, so the
// line starts with '[' and ends with ']'.
TEST(AnalyticsBatch, OneLineKeepsTheValue) {
  const std::string body = "\n[\r\n  {\"name\": \"a b\",\n   \"n\": 1.5},\n  {}\n]\n\n";
  const std::string line = tools::OneLine(body);
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_EQ(line.find('\r'), std::string::npos);
  EXPECT_EQ(line.front(), '[');
  EXPECT_EQ(line.back(), ']');
  EXPECT_EQ(nlohmann::json::parse(line), nlohmann::json::parse(body));
  // A batch that is already on one line comes back unchanged.
  EXPECT_EQ(tools::OneLine(R"([{"a":1}])"), R"([{"a":1}])");
}

TEST(ServerLog, ControlBytesAreEscaped) {
  EXPECT_EQ(tools::Printable("/a.txt"), "/a.txt");
  // An unescaped line break would let a request path start what looks like a log entry of its own.
  EXPECT_EQ(tools::Printable("/a\nGET /forged 200 1"), "/a%0AGET /forged 200 1");
  // The length 6 covers '/', 'a', NUL, 'b', 0x7F and 0x1B; without it the text would stop at the
  // NUL. DEL is escaped along with the bytes below the space.
  EXPECT_EQ(tools::Printable(std::string("/a\0b\x7f\x1b", 6)), "/a%00b%7F%1B");
  // Bytes from 0x80 up are left alone, so UTF-8 text stays readable.
  EXPECT_EQ(tools::Printable("/caf\xc3\xa9"), "/caf\xc3\xa9");
}

// In the last three pairs the other text is one that the first would match if read as a pattern:
// "/x?y" makes the x optional and so accepts "/y". In the first pair the extra X must fail because
// regex_match takes the whole text.
TEST(ServerRoutes, RegexLiteralMatchesOnlyItself) {
  const struct {
    const char* text;
    const char* other;
  } cases[] = {{"/analytics", "/analyticsX"}, {"/a.b", "/aXb"}, {"/v1/(batch)+", "/v1/batchbatch"}, {"/x?y", "/y"}};
  for (const auto& c : cases) {
    const std::regex pattern(tools::RegexLiteral(c.text));
    EXPECT_TRUE(std::regex_match(c.text, pattern)) << c.text;
    EXPECT_FALSE(std::regex_match(c.other, pattern)) << c.text;
  }
}

TEST(ServerCommandLine, OptionsAreRead) {
  // Values are given in both forms, as the next argument and after '=' as in --latency-ms=250.
  const tools::ContentServerCommandLine line = tools::ParseContentServerArguments(
      {"--dir", "resources/sim", "--port", "8765", "--latency-ms=250", "--fail-rate", "0.25", "--seed", "42",
       "--collect", "/collect/v1", "--collect-file", "/tmp/posted.jsonl"});
  ASSERT_EQ(line.error, "");
  EXPECT_FALSE(line.help);
  EXPECT_EQ(line.options.dir, "resources/sim");
  EXPECT_EQ(line.options.port, 8765);
  EXPECT_EQ(line.options.latency.count(), 250);
  EXPECT_DOUBLE_EQ(line.options.failRate, 0.25);
  EXPECT_EQ(line.options.seed, 42u);
  EXPECT_EQ(line.options.collectPath, "/collect/v1");
  EXPECT_EQ(line.options.collectFile, "/tmp/posted.jsonl");

  // Only --dir has to be given; every other option checked here has a default.
  const tools::ContentServerCommandLine defaults = tools::ParseContentServerArguments({"--dir", "."});
  ASSERT_EQ(defaults.error, "");
  EXPECT_EQ(defaults.options.port, 0);
  EXPECT_EQ(defaults.options.latency.count(), 0);
  EXPECT_EQ(defaults.options.failRate, 0.0);
  EXPECT_EQ(defaults.options.collectPath, "/analytics");
  EXPECT_TRUE(defaults.options.collectFile.empty());

  // Help is accepted without --dir, although an empty argument list is an error.
  EXPECT_TRUE(tools::ParseContentServerArguments({"--help"}).help);
  EXPECT_EQ(tools::ParseContentServerArguments({"--help"}).error, "");
}

TEST(ServerCommandLine, BadArgumentsAreNamed) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // A number must fill its whole argument, so "80x" and "" fail, and 65536 is one above the
  // largest port. For --fail-rate the written form counts as well as the range: "1e-1" is 0.1 and
  // is still refused. "nan" needs refusing explicitly, since every ordered comparison with it is
  // false. The --collect case shows that messages print control bytes escaped, "\n" as %0A.
  const Case cases[] = {
      {{}, "--dir DIR is required"},
      {{"--dir"}, "--dir needs a value"},
      {{"--dir", "."}, ""},
      {{"--dir", ".", "--port", "65536"}, "--port \"65536\" is not a port number"},
      {{"--dir", ".", "--port", "-1"}, "--port \"-1\""},
      {{"--dir", ".", "--port", "80x"}, "--port \"80x\""},
      {{"--dir", ".", "--port", ""}, "--port \"\""},
      {{"--dir", ".", "--latency-ms", "1.5"}, "--latency-ms \"1.5\""},
      {{"--dir", ".", "--latency-ms", "600001"}, "--latency-ms \"600001\""},
      {{"--dir", ".", "--fail-rate", "1.01"}, "--fail-rate \"1.01\" is not a share in 0..1"},
      {{"--dir", ".", "--fail-rate", "-0.1"}, "--fail-rate \"-0.1\""},
      {{"--dir", ".", "--fail-rate", "nan"}, "--fail-rate \"nan\""},
      {{"--dir", ".", "--fail-rate", "1e-1"}, "--fail-rate \"1e-1\""},
      {{"--dir", ".", "--seed", "-3"}, "--seed \"-3\""},
      {{"--dir", ".", "--collect", "analytics"}, "--collect \"analytics\" is not a request path"},
      {{"--dir", ".", "--collect", "/a\nb"}, "--collect \"/a%0Ab\""},
      {{"--dir", ".", "--collect-file", ""}, "--collect-file needs a file name"},
      {{"--dir", ".", "--dir", "b"}, "--dir is given twice"},
      {{"--dir", ".", "--verbose"}, "unknown argument \"--verbose\""},
      {{"--dir", ".", "extra"}, "unknown argument \"extra\""},
  };
  for (const Case& c : cases) {
    const std::string error = tools::ParseContentServerArguments(c.args).error;
    // An empty text is found in every string, so the search below would pass for any error at all;
    // the case that must succeed needs an exact comparison.
    if (std::string(c.error).empty()) {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }
  }
}

}  // namespace
