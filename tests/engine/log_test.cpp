/*
 * Checks how the console shortens runs of identical lines, and that this affects nothing but the
 * console. The first half drives a ConsoleSink directly on a scratch file; the second goes through
 * the global Log while stderr is captured, with a CaptureSink beside it where every entry must be
 * counted. The sink prints the first line of a run at once and holds the repeats back until
 * another line, a flush, switching off or destruction ends the run. Tests of the global Log put
 * the console switch back and remove the sinks they added.
 */
#include "engine/log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using engine::ConsoleSink;
using engine::LogLevel;

// One call to Write; both level and text decide whether two lines are the same.
struct Line {
  LogLevel level;
  std::string text;
};

// Flushes first so that buffered output is included, then reads from the start. The character
// stays an int until it is compared, so that EOF differs from every byte.
std::string ReadAll(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
  return text;
}

// What a console sink writing into a scratch file printed for `lines`, ended by `end`
// (Nothing: read while the sink still holds its run back).
enum class End { Flush, Destroy, Nothing };

// The file is opened before the sink and closed after it, because the sink's destructor may still
// write. If no scratch file can be made, the returned text matches no expected output and the case
// fails readably.
std::string Printed(const std::vector<Line>& lines, End end) {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return "<no tmpfile>";
  std::string text;
  {
    ConsoleSink sink(file);
    for (const Line& line : lines) sink.Write(line.level, line.text);
    if (end == End::Flush) sink.Flush();
    // Read inside the block: once the sink is destroyed, the held run would be in the file too.
    if (end == End::Nothing) text = ReadAll(file);
  }
  if (end != End::Nothing) text = ReadAll(file);
  std::fclose(file);
  return text;
}

TEST(ConsoleSink, ARunOfIdenticalLinesShowsOnceAndThenItsCount) {
  const Line a{LogLevel::Error, "- AMC - Cannot switch adnetwork currently."};
  const Line b{LogLevel::Info, "GD: new save"};
  const Line aWarning{LogLevel::Warning, a.text};
  const std::string aOut = "E " + a.text + "\n";
  const std::string bOut = "I " + b.text + "\n";
  struct Case {
    const char* name;
    std::vector<Line> lines;
    End end;
    std::string expected;
  };
  // For a, a, a, b the first "a" prints at once, two are held, and "b" releases them as "(repeated
  // 2 times)" before printing itself. A single held repeat prints as the line itself instead of a
  // count.
  const std::vector<Case> cases = {
      {"a run ended by another line", {a, a, a, b}, End::Nothing, aOut + "(repeated 2 times)\n" + bOut},
      {"one repeat shows as the line again", {a, a}, End::Flush, aOut + aOut},
      {"a run ended by a flush", {a, a, a}, End::Flush, aOut + "(repeated 2 times)\n"},
      {"a run ended when the sink goes", {b, a, a, a, a}, End::Destroy, bOut + aOut + "(repeated 3 times)\n"},
      {"a run still open is held back", {a, a, a}, End::Nothing, aOut},
      {"a single line has no count", {a, b}, End::Flush, aOut + bOut},
      {"lines that alternate all show", {a, b, a}, End::Flush, aOut + bOut + aOut},
      {"the same text at another level is another line", {a, aWarning}, End::Flush, aOut + "W " + a.text + "\n"},
      {"an empty text repeats too",
       {{LogLevel::Info, ""}, {LogLevel::Info, ""}, {LogLevel::Info, ""}, b},
       End::Flush,
       "I \n(repeated 2 times)\n" + bOut},
  };
  for (const Case& c : cases) EXPECT_EQ(Printed(c.lines, c.end), c.expected) << c.name;
}

TEST(ConsoleSink, AfterAFlushTheSameLineShowsAgain) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    ConsoleSink sink(file);
    sink.Write(LogLevel::Error, "x");
    sink.Write(LogLevel::Error, "x");
    sink.Flush();
    sink.Flush();  // nothing held back: writes nothing
    // The flush also ended the run, so this line prints at once. The next one is held and is
    // written when the sink is destroyed, giving four lines and no count.
    sink.Write(LogLevel::Error, "x");
    sink.Write(LogLevel::Error, "x");
  }
  const std::string text = ReadAll(file);
  std::fclose(file);
  EXPECT_EQ(text, "E x\nE x\nE x\nE x\n");
}

// The flood a headless run with no ad fill makes: the console gets two lines, while a sink added
// to the log (a test's capture, the --log file) still gets every one.
TEST(Log, OnlyTheConsoleCollapsesARepeatedLine) {
  // The console switch is global, so its state is kept here and restored at the end.
  const bool consoleWas = engine::Log::ConsoleOn();
  engine::Log::SetConsole(true);
  engine::Log::SetConsoleLevel(LogLevel::Info);
  auto capture = std::make_shared<engine::CaptureSink>();
  engine::Log::AddSink(capture);
  const std::string flood = "- AMC - Cannot switch adnetwork currently.";
  ::testing::internal::CaptureStderr();
  // The first line prints and the other 576 are held, until the Info line releases their count.
  for (int i = 0; i < 577; i++) engine::Log::Error(flood);
  engine::Log::Info("log test: done");
  engine::Log::Error(flood);
  engine::Log::Error(flood);
  // The last repeat is still held back at this point; without the flush it would be missing from
  // the captured text.
  engine::Log::FlushConsole();
  const std::string console = ::testing::internal::GetCapturedStderr();
  engine::Log::RemoveSink(capture);
  engine::Log::SetConsole(consoleWas);

  EXPECT_EQ(console, "E " + flood + "\n(repeated 576 times)\nI log test: done\nE " + flood + "\nE " + flood + "\n");
  // 577 lines from the loop and two after it; the Info line makes 580 entries in all.
  EXPECT_EQ(capture->Count(LogLevel::Error, flood), 579u);
  EXPECT_EQ(capture->Entries().size(), 580u);
}

TEST(Log, SwitchingTheConsoleOffTellsTheRunItHeldBack) {
  const bool consoleWas = engine::Log::ConsoleOn();
  engine::Log::SetConsole(true);
  engine::Log::SetConsoleLevel(LogLevel::Info);
  ::testing::internal::CaptureStderr();
  engine::Log::Warning("log test: again");
  engine::Log::Warning("log test: again");
  engine::Log::Warning("log test: again");
  // Has to write the held count before the console goes quiet. The warning after it must not
  // appear.
  engine::Log::SetConsole(false);
  engine::Log::Warning("log test: quiet");
  const std::string console = ::testing::internal::GetCapturedStderr();
  engine::Log::SetConsole(consoleWas);
  EXPECT_EQ(console, "W log test: again\n(repeated 2 times)\n");
}

TEST(Log, AConsoleFilterKeepsLinesOffTheConsoleOnly) {
  const bool consoleWas = engine::Log::ConsoleOn();
  engine::Log::SetConsole(true);
  engine::Log::SetConsoleLevel(LogLevel::Info);
  auto capture = std::make_shared<engine::CaptureSink>();
  engine::Log::AddSink(capture);
  // The filter answers true for lines the console may show.
  engine::Log::SetConsoleFilter([](LogLevel, std::string_view line) { return !line.starts_with("Store: "); });
  ::testing::internal::CaptureStderr();
  engine::Log::Error("log test: kept");
  engine::Log::Error("Store: could not save");
  engine::Log::Error("log test: kept");  // a run across a filtered line is still one run
  engine::Log::SetConsoleFilter(nullptr);
  // With the filter lifted this line reaches the console, and it first releases the held "kept"
  // line, which had one repeat and so shows in full.
  engine::Log::Error("Store: could not save");
  engine::Log::FlushConsole();
  const std::string console = ::testing::internal::GetCapturedStderr();
  engine::Log::RemoveSink(capture);
  engine::Log::SetConsole(consoleWas);
  EXPECT_EQ(console, "E log test: kept\nE log test: kept\nE Store: could not save\n");
  // The capture has the filtered line as well as the later one.
  EXPECT_EQ(capture->Count("Store: could not save"), 2u);
  EXPECT_EQ(capture->Count("log test: kept"), 2u);
}

}  // namespace
