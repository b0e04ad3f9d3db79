/*
 * Starts the built slugger program as a child process and judges it from outside: by its exit
 * code, the text on its two output streams, and the files it leaves behind. RunSlugger does the
 * launching; LinesWith picks out messages and LastLine parses the JSON summary that ends a played
 * run's stdout. State passes from one run to the next only through the data folder, so a test that
 * wants progress to carry over gives two runs the same folder, and one that wants a fresh start
 * gives them different ones. Across the tests, exit 0 is a run that finished, 1 a run that could
 * not do its work, and 2 a refused argument or profile.
 */
#include "engine/prefs.h"
#include "engine/testing/env_override.h"
#include "engine/testing/file_modes.h"
#include "engine/testing/temp_folder.h"
#include "support/exec_args.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// What one run of the program left. An exitCode of -1 means there is no exit status: the pipe or
// scratch file could not be made, or the program ended by a signal.
struct Result {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the built program with `args` (no shell) and collects what it prints on stdout and
// stderr (the latter through a scratch file, so neither pipe can stall the other).
Result RunSlugger(const std::vector<std::string>& args) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  std::FILE* errFile = std::tmpfile();
  if (errFile == nullptr) return {};
  // The argument array is built before the fork and has to outlive it, because the child passes
  // pointers into it to execv.
  const testsupport::ExecArgs exec(SLUGGER_BINARY, args);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    dup2(fileno(errFile), STDERR_FILENO);
    // Once dup2 has put the pipe on stdout, the child drops both original descriptors, so its
    // stdout is what keeps the write end open and the pipe ends when the program does.
    close(pipeFds[0]);
    close(pipeFds[1]);
    execv(exec.Program(), exec.Argv());
    // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied from
    // the test process, which exit would run and flush a second time. The 127 then shows up as an
    // ordinary exit code that no test here accepts.
    _exit(127);
  }
  // The parent has to close its own write end before reading: read returns 0 only when no writer
  // is left, so with this end open the loop below would never finish.
  close(pipeFds[1]);
  Result result;
  std::array<char, 4096> buffer{};
  ssize_t n = 0;
  // Stdout is drained before waitpid. In the other order a program that prints more than the pipe
  // holds would block on its write while this process waited for it to exit.
  while ((n = read(pipeFds[0], buffer.data(), buffer.size())) > 0)
    result.out.append(buffer.data(), static_cast<std::size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // The child wrote through a descriptor that shares its file offset with this one, so the
  // position now stands after the last byte written. Without the rewind nothing would be read
  // back.
  std::rewind(errFile);
  for (int c = std::fgetc(errFile); c != EOF; c = std::fgetc(errFile)) result.err += static_cast<char>(c);
  std::fclose(errFile);
  return result;
}

// The lines of `text` that hold `fragment`.
std::vector<std::string> LinesWith(const std::string& text, std::string_view fragment) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a newline still counts. The start then moves to one past the size, which
    // ends the loop. For "a\nb" the lines run from 0 to 1 and from 2 to 3, and start becomes 4,
    // above the size of 3.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (line.find(fragment) != std::string::npos) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Parses the last line of `out` that is not blank. For "a\n{}\n" the last character that is not a
// newline is at 3 and the newline before it at 1, so the text taken starts at 2 and is 3 - 2 + 1 =
// 2 long: "{}". Output of a single line has no earlier newline and is taken from 0. Text that is
// not JSON makes parse throw, which gtest reports as a failure, so check the exit code first.
nlohmann::json LastLine(const std::string& out) {
  const std::size_t end = out.find_last_not_of('\n');
  const std::size_t start = out.rfind('\n', end);
  return nlohmann::json::parse(
      out.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1));
}

// The first run plays and saves; the second, with the bot off and the same folder, only loads.
// Whatever stage and best score the second reports must therefore have come from disk.
TEST(CommandLine, AHeadlessPerfectBotClearsAStageAndTheNextRunStartsThere) {
  engine::testing::TempFolder data;
  const Result first = RunSlugger({"--headless", "--fast", "--bot", "perfect", "--seed", "1", "--seconds", "300",
                                   "--data-dir", data.Path().string()});
  ASSERT_EQ(first.exitCode, 0) << first.out;
  const nlohmann::json played = LastLine(first.out);
  // The clock steps 60 frames to the second, so 300 seconds are exactly 18000 frames however fast
  // the machine runs them.
  EXPECT_EQ(played["frames"], 18000);
  EXPECT_GE(played["stage"].get<int>(), 1);
  EXPECT_GT(played["hits"].get<int>(), 12);
  const Result second =
      RunSlugger({"--headless", "--fast", "--bot", "off", "--frames", "30", "--data-dir", data.Path().string()});
  ASSERT_EQ(second.exitCode, 0);
  const nlohmann::json resumed = LastLine(second.out);
  EXPECT_EQ(resumed["stage"], played["stage"]);
  EXPECT_EQ(resumed["best_score"], played["best_score"]);
  EXPECT_EQ(resumed["state"], "TitleScreen");
}

TEST(CommandLine, TwentyMinutesOfASloppyBotAreTenRunsAtLeastWithContinuesAndBatsDrawn) {
  engine::testing::TempFolder data;
  // A player back a day after the first start, when a draw is free.
  ASSERT_EQ(RunSlugger({"--headless", "--fast", "--bot", "off", "--seconds", "1", "--data-dir", data.Path().string()})
                .exitCode,
            0);
  // The clock offset puts this run 25 hours ahead, just over a day after the start that the short
  // run above recorded in the same folder.
  const Result run = RunSlugger({"--headless", "--fast", "--bot", "sloppy", "--seconds", "1200", "--clock-offset-hours",
                                 "25", "--data-dir", data.Path().string()});
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const nlohmann::json summary = LastLine(run.out);
  EXPECT_GE(summary["runs"].get<int>(), 10) << run.out;
  EXPECT_GT(summary["continues"].get<int>(), 0);
  // A player owns one bat from the start, so two means that at least one was drawn.
  EXPECT_GE(summary["bats_owned"].get<int>(), 2);
}

// A screenshot taken at a moment of play rather than a time: the frame a quarter second after
// the first game over, whatever the data makes that time; a moment that never comes is an error.
TEST(CommandLine, AScreenshotAfterALogLineWaitsForItAndFailsWhenItNeverComes) {
  engine::testing::TempFolder data;
  // The picture goes next to the data folders "a" and "b", not into them. The two runs use
  // separate folders so that the second one does not start from the first one's progress.
  const std::string png = (data.Path() / "miss.png").string();
  const Result miss =
      RunSlugger({"--headless", "--bot", "sloppy", "--screenshot", png, "--after", "Change State To: Gameover", "--at",
                  "0.25", "--seconds", "300", "--data-dir", (data.Path() / "a").string()});
  ASSERT_EQ(miss.exitCode, 0) << miss.out;
  const nlohmann::json summary = LastLine(miss.out);
  // The summary describes the moment the run stopped. Finding Gameover there shows that the run
  // ended with the screenshot and did not play on towards its limit of 300 seconds.
  EXPECT_EQ(summary["state"], "Gameover");
  EXPECT_GE(summary["misses"].get<int>(), 1);
  // file_size throws when the file does not exist, so a missing picture fails here as well as one
  // that is next to empty.
  EXPECT_GT(std::filesystem::file_size(png), 1000u);

  const Result never =
      RunSlugger({"--headless", "--bot", "off", "--screenshot", (data.Path() / "never.png").string(), "--after",
                  "Change State To: Gameover", "--seconds", "5", "--data-dir", (data.Path() / "b").string()});
  // Exit 1 and not 2: the arguments were good, but the run did not deliver what was asked of it.
  EXPECT_EQ(never.exitCode, 1);
  EXPECT_FALSE(std::filesystem::exists(data.Path() / "never.png"));
}

// Three seconds pass after the shop opens, so a shop that closed itself, or a bot that went off to
// play, would show in the final state or in the run count.
TEST(CommandLine, ShopOpensTheBatShopAndStaysThere) {
  engine::testing::TempFolder data;
  const Result run =
      RunSlugger({"--headless", "--fast", "--shop", "--seconds", "3", "--data-dir", data.Path().string()});
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const nlohmann::json summary = LastLine(run.out);
  EXPECT_EQ(summary["state"], "ShopBat");
  EXPECT_EQ(summary["runs"], 0);
}

// Console commands on the command line set a state in one line: run once the game has started,
// saved as the game saves them, seen by the next start; a command that does not exist stops the
// program before it plays, and bad words are a warning on the console while the run goes on.
TEST(CommandLine, ConsoleCommandsSetAStateInOneLine) {
  engine::testing::TempFolder data;
  // The last command is the bad one: "coins abc" has to be refused without touching the 500 set by
  // the first.
  const Result set = RunSlugger({"--headless", "--fast", "--bot", "off", "--frames", "120", "--data-dir",
                                 data.Path().string(), "--console", "coins 500; stage 3; bat b4; coins abc"});
  ASSERT_EQ(set.exitCode, 0) << set.err;
  const nlohmann::json summary = LastLine(set.out);
  EXPECT_EQ(summary["coins"], 500);
  // The console counts stages from 1 and the summary from 0, so "stage 3" is reported as 2.
  EXPECT_EQ(summary["stage"], 2);
  EXPECT_EQ(summary["bats_owned"], 2);
  EXPECT_EQ(summary["state"], "TitleScreen");
  EXPECT_EQ(LinesWith(set.err, "W Console: coins wants a whole number from 0 to 1000000000, not \"abc\"").size(), 1u);
  // The same folder without --console: the values can only come from what the first run saved.
  const Result again =
      RunSlugger({"--headless", "--fast", "--bot", "off", "--frames", "30", "--data-dir", data.Path().string()});
  ASSERT_EQ(again.exitCode, 0);
  EXPECT_EQ(LastLine(again.out)["coins"], 500);
  EXPECT_EQ(LastLine(again.out)["stage"], 2);

  const Result unknown = RunSlugger(
      {"--headless", "--frames", "10", "--data-dir", (data.Path() / "b").string(), "--console", "coins 5; fly 3"});
  // The whole list is checked before any of it runs. "coins 5" is a good command and comes first,
  // yet the run ends as a bad argument and the data folder is not even created.
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_EQ(LinesWith(unknown.err, "slugger: --console: there is no command \"fly\" (\"help\" lists them)").size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(data.Path() / "b"));
  // A list that holds separators but no command is refused too.
  EXPECT_EQ(RunSlugger({"--headless", "--frames", "10", "--console", " ; "}).exitCode, 2);
}

// Every file and folder under `root` with its permission bits, by path relative to it.
std::map<std::string, int> ModesUnder(const std::filesystem::path& root) {
  std::map<std::string, int> modes;
  std::error_code ec;
  // The error_code forms stop the walk instead of throwing, so a missing root gives an empty map.
  // The root itself is not an entry; a caller that cares about its mode has to ask for it
  // separately.
  for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    modes[std::filesystem::relative(it->path(), root).string()] = engine::testing::ModeOf(it->path());
  }
  return modes;
}

// A session of play writes the settings, the saves (device and dev mode), the notifications, the
// device id and the log: whatever the umask, the player's alone.
TEST(CommandLine, EverythingAPlayedSessionWritesIsPrivate) {
  using engine::testing::ModeOf;
  for (const bool dev : {false, true}) {
    // A umask of 0 takes nothing away, so a file created with the usual 0666 would stay 0666, and
    // under 022 it would be 0644. Only a program that sets its modes itself ends at 0600 under
    // both.
    for (const mode_t mask : {mode_t{0}, mode_t{022}}) {
      SCOPED_TRACE(std::string(dev ? "dev" : "device") + ", umask " + std::to_string(mask));
      engine::testing::TempFolder folder;
      // Neither "made" nor "data" exists yet, so the program has to create two levels, and both
      // are checked below.
      const std::filesystem::path data = folder / "made" / "data";
      const std::filesystem::path log = folder / "run.log";
      std::vector<std::string> args = {"--headless", "--fast",     "--bot",       "sloppy", "--seconds",
                                       "60",         "--data-dir", data.string(), "--log",  log.string()};
      if (dev) args.push_back("--dev");
      Result run;
      {
        // A child inherits the umask across fork and exec, which is why it is set in this process.
        // The block keeps the override to the run alone, and `run` is declared outside so that the
        // result outlives it.
        engine::testing::UmaskOverride umask(mask);
        run = RunSlugger(args);
      }
      ASSERT_EQ(run.exitCode, 0) << run.out;
      EXPECT_EQ(ModeOf(log), 0600);
      EXPECT_EQ(ModeOf(folder / "made"), 0700);
      EXPECT_EQ(ModeOf(data), 0700);
      const std::map<std::string, int> modes = ModesUnder(data);
      // These names must be present, or the loop over the modes could pass simply because little
      // or nothing was written.
      for (const char* written : {"prefs.db", "notifications.json"}) EXPECT_TRUE(modes.contains(written)) << written;
      if (dev) {
        EXPECT_EQ(modes.at("saves"), 0700);
      }
      for (const auto& [path, mode] : modes) {
        const bool folderEntry = std::filesystem::is_directory(data / path);
        // Folders keep the owner's execute bit, without which they could not be entered; files
        // have no use for it.
        EXPECT_EQ(mode, folderEntry ? 0700 : 0600) << path;
      }
    }
  }
}

// The default data folder is the game's own and is narrowed; a folder the player names that is
// already there may hold other things of theirs and keeps its mode, while the game's files in it
// are narrowed.
TEST(CommandLine, TheDefaultDataFolderIsNarrowedAGivenOneIsLeftAsItIs) {
  using engine::testing::ModeOf;
  engine::testing::TempFolder folder;
  const std::filesystem::path given = folder / "home-like";
  const std::filesystem::path own = folder / "xdg" / "slugger";
  for (const std::filesystem::path& data : {given, own}) {
    std::filesystem::create_directories(data);
    // create_directories is subject to the umask of whoever runs the tests, so the wide mode is
    // set explicitly to give a known starting point.
    std::filesystem::permissions(data, std::filesystem::perms(0755));
  }
  std::filesystem::permissions(folder / "xdg", std::filesystem::perms(0755));
  ASSERT_EQ(RunSlugger({"--headless", "--bot", "off", "--frames", "30", "--data-dir", given.string()}).exitCode, 0);
  // The first run created the store with a narrow mode. Widening it by hand and running again
  // shows that an existing file is narrowed too, and not only a new one.
  std::filesystem::permissions(given / "prefs.db", std::filesystem::perms(0644));
  ASSERT_EQ(RunSlugger({"--headless", "--bot", "off", "--frames", "30", "--data-dir", given.string()}).exitCode, 0);
  EXPECT_EQ(ModeOf(given), 0755);
  EXPECT_EQ(ModeOf(given / "prefs.db"), 0600) << "an older, wider store is narrowed";

  // With no --data-dir the program uses the "slugger" folder under XDG_DATA_HOME, which is `own`.
  // The override has to be in place before the launch, because the child receives this process's
  // environment.
  engine::testing::EnvOverride xdg("XDG_DATA_HOME", (folder / "xdg").c_str());
  ASSERT_EQ(RunSlugger({"--headless", "--bot", "off", "--frames", "30"}).exitCode, 0);
  EXPECT_EQ(ModeOf(own), 0700);
  EXPECT_EQ(ModeOf(own / "prefs.db"), 0600);
  EXPECT_EQ(ModeOf(folder / "xdg"), 0755) << "the folder above is the player's";
}

TEST(CommandLine, LangStandsForThePhonesLanguageOnAFirstStartAndANameItCannotReadIsRefused) {
  // The option takes the game's own name for a language as well as a locale: "zh_HK.UTF-8" is
  // stored as "t.chinese". "nl_NL" is a well-formed locale, so its run still exits with 0, unlike
  // "klingon" below.
  for (const auto& [given, stored] : std::vector<std::pair<std::string, std::string>>{
           {"japanese", "japanese"}, {"zh_HK.UTF-8", "t.chinese"}, {"nl_NL", ""}}) {
    // A new folder for every case, since the option is tested on a first start; a shared one would
    // already hold the choice of the case before.
    engine::testing::TempFolder data;
    const Result run = RunSlugger(
        {"--headless", "--bot", "off", "--frames", "5", "--lang", given, "--data-dir", data.Path().string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The store is opened directly, once the program has exited, so this checks what was written
    // to disk and not what the program says about it.
    engine::PrefsStore prefs(data.Path() / "prefs.db");
    EXPECT_EQ(prefs.GetString("selectedLanguage"), stored) << given;
  }
  const Result bad = RunSlugger({"--lang", "klingon"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.err.find("--lang wants"), std::string::npos) << bad.err;
}

// One case for each kind of mistake: an unknown value, a negative time, two lengths for one run,
// an unknown option, an option without its value, and --after with no --screenshot to delay.
TEST(CommandLine, BadArgumentsExitWithTwo) {
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"--bot", "great"},
                                             {"--seconds", "-1"},
                                             {"--frames", "10", "--seconds", "1"},
                                             {"--nonsense"},
                                             {"--seed"},
                                             {"--after", "Gameover"}}) {
    EXPECT_EQ(RunSlugger(args).exitCode, 2) << args.front();
  }
  EXPECT_EQ(RunSlugger({"--help"}).exitCode, 0);
}

// Every number the program takes is finite and bounded; one out of range ends the program before
// it plays, with exit 2, the usage, and one line that names the argument.
TEST(CommandLine, NumbersOutOfRangeAreBadArgumentsNamedOnOneLine) {
  // `args` are added to a headless run; `named` is the option that the error line has to mention.
  struct Case {
    std::vector<std::string> args;
    std::string named;
  };
  // Several cases sit just past an end that the last run of this test accepts: sides of 15 and
  // 8193 against 16x8192, -878401 hours against -878400, and a seed of 2^64 against 2^64 - 1. The
  // frame case follows from the time case: 604800 seconds at 60 frames a second are 36288000
  // frames, and 36288001 is one more.
  const std::vector<Case> cases = {
      {{"--seconds", "inf"}, "--seconds"},
      {{"--seconds", "1e308"}, "--seconds"},
      {{"--seconds", "nan"}, "--seconds"},
      {{"--seconds", "604800.5"}, "--seconds"},
      {{"--seconds", "-0.5"}, "--seconds"},
      {{"--seconds", "5s"}, "--seconds"},
      {{"--frames", "36288001"}, "--frames"},
      {{"--frames", "99999999999999999999"}, "--frames"},
      {{"--screenshot", "x.png", "--at", "1e308"}, "--at"},
      {{"--screenshot", "x.png", "--at", "inf"}, "--at"},
      {{"--screenshot", "x.png", "--at", "-1"}, "--at"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "18446744073709551616"}, "--seed"},
      {{"--seed", "1.5"}, "--seed"},
      {{"--size", "0x0"}, "--size"},
      {{"--size", "540x8193"}, "--size"},
      {{"--size", "15x960"}, "--size"},
      {{"--size", "540"}, "--size"},
      {{"--size", "99999999999x960"}, "--size"},
      {{"--clock-offset-hours", "inf"}, "--clock-offset-hours"},
      {{"--clock-offset-hours", "nan"}, "--clock-offset-hours"},
      {{"--clock-offset-hours", "-878401"}, "--clock-offset-hours"},
      {{"--clock-offset-hours", "1e308"}, "--clock-offset-hours"},
      {{"--headless", "--seconds"}, "--seconds"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--headless", "--fast"};
    // The tested arguments go last, so that in the final case --seconds ends the command line and
    // there is no following word it could take as its value.
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Result run = RunSlugger(args);
    const std::string label = c.args.front() + " " + c.args.back();
    EXPECT_EQ(run.exitCode, 2) << label << "\n" << run.out << run.err;
    EXPECT_EQ(run.out, "") << label;
    EXPECT_EQ(LinesWith(run.err, "usage: slugger").size(), 1u) << label << "\n" << run.err;
    // The colon and space keep the usage line out of this count: "usage: slugger" has the name
    // without them, so the two kinds of line are counted apart.
    const std::vector<std::string> named = LinesWith(run.err, "slugger: ");
    ASSERT_EQ(named.size(), 1u) << label << "\n" << run.err;
    EXPECT_NE(named.front().find(c.named), std::string::npos) << label << ": " << named.front();
  }
  // The ends of the ranges are good numbers.
  const Result edges = RunSlugger({"--headless", "--fast", "--bot", "off", "--seconds", "0", "--seed",
                                   "18446744073709551615", "--size", "16x8192", "--clock-offset-hours", "-878400",
                                   "--data-dir", engine::testing::TempFolder().Path().string()});
  EXPECT_EQ(edges.exitCode, 0) << edges.err;
  // Zero seconds is a valid length: the program starts, plays no frame and still ends normally
  // with its report.
  EXPECT_NE(edges.out.find("after 0 frames"), std::string::npos) << edges.out;
}

// A copy of the shipped resources the test may break.
class ResourcesCopy {
 public:
  // folder_ is already constructed when this body runs, although it is declared last, so Path()
  // can be used here. The recursive copy creates "resources" and fills it; copy throws on failure,
  // which ends the test before it runs on half a set.
  ResourcesCopy() { std::filesystem::copy(SLUGGER_RESOURCES_DIR, Path(), std::filesystem::copy_options::recursive); }
  std::filesystem::path Path() const { return folder_.Path() / "resources"; }
  // Replaces the whole file. The folder in `relative` must already be part of the copy, because an
  // ofstream does not create folders and nothing here would report that the text was not written.
  void Write(const std::string& relative, const std::string& text) const {
    std::ofstream(Path() / relative, std::ios::trunc) << text;
  }

 private:
  // Holds the copy, so a ResourcesCopy has to stay alive until the runs that read from it have
  // ended.
  engine::testing::TempFolder folder_;
};

// A run whose data cannot make a game fails (exit 1) with one line that says so; it does not
// play on to a summary as though all were well.
TEST(CommandLine, ARunWithABrokenCourtOrStagesFileFailsToStart) {
  struct Case {
    const char* file;
    std::string text;
    const char* why;
  };
  // Each file is broken in two ways: text that is not JSON at all, and valid JSON that describes
  // no court or no stages. Both must end in the same message, so parsing without an error is not
  // enough.
  const std::vector<Case> cases = {
      {"game/court.json", "{ \"not\": ", "no court"},
      {"game/court.json", "[]", "no court"},
      {"game/stagesGenerator.json", "{ broken", "no stages"},
      {"game/stagesGenerator.json", "{}", "no stages"},
  };
  for (const Case& c : cases) {
    // A fresh copy for every case keeps one broken file from hiding behind another.
    ResourcesCopy resources;
    resources.Write(c.file, c.text);
    engine::testing::TempFolder data;
    const Result run = RunSlugger({"--headless", "--fast", "--seconds", "30", "--resources", resources.Path().string(),
                                   "--data-dir", data.Path().string()});
    EXPECT_EQ(run.exitCode, 1) << c.file << " " << c.text << "\n" << run.out;
    const std::vector<std::string> lines = LinesWith(run.err, "slugger: the game cannot start");
    ASSERT_EQ(lines.size(), 1u) << c.file << "\n" << run.err;
    EXPECT_NE(lines.front().find(c.why), std::string::npos) << lines.front();
    // Searches for a key of the summary instead of calling LastLine, which would throw when stdout
    // holds no JSON.
    EXPECT_EQ(run.out.find("\"frames\""), std::string::npos) << "no summary of a game that never was";
  }
  // The same copy, unbroken, plays.
  ResourcesCopy resources;
  engine::testing::TempFolder data;
  // Without this run the failures above could as well come from the copying or from --resources
  // itself.
  const Result run = RunSlugger({"--headless", "--fast", "--seconds", "10", "--resources", resources.Path().string(),
                                 "--data-dir", data.Path().string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_GT(LastLine(run.out)["pitches"].get<int>(), 0);
}

// "bannerAds" in the shipped configuration switches the game's banners off: no banner is
// asked for on the title screen, where one is otherwise asked for at once.
TEST(CommandLine, TheBannerSwitchOfTheShippedConfigurationTurnsBannersOff) {
  for (const bool banners : {true, false}) {
    SCOPED_TRACE(banners ? "banners on" : "banners off");
    ResourcesCopy resources;
    std::ifstream in(resources.Path() / "appConfig" / "defaultConfig.json");
    std::string config((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The switch is changed as text, which leaves the rest of the configuration exactly as
    // shipped. The match includes the spacing, so reformatting that file makes the ASSERT below
    // fail instead of letting the test pass with nothing switched.
    const std::string on = "\"bannerAds\": true";
    const std::size_t at = config.find(on);
    ASSERT_NE(at, std::string::npos) << "the shipped configuration has banners on";
    if (!banners) config.replace(at, on.size(), "\"bannerAds\": false");
    // The file is written back in both cases, so the two runs differ in the value of the switch
    // and in nothing else.
    resources.Write("appConfig/defaultConfig.json", config);
    engine::testing::TempFolder data;
    const std::filesystem::path log = data.Path() / "run.log";
    const Result run =
        RunSlugger({"--headless", "--fast", "--bot", "off", "--seconds", "5", "--resources", resources.Path().string(),
                    "--data-dir", (data.Path() / "d").string(), "--log", log.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::ifstream logIn(log);
    const std::string text((std::istreambuf_iterator<char>(logIn)), std::istreambuf_iterator<char>());
    // With banners on, exactly one request is expected within the five seconds. That case also
    // proves that the searched words are right, without which the count of 0 would mean little.
    EXPECT_EQ(LinesWith(text, "- AMC - Start showing the BannerAd").size(), banners ? 1u : 0u);
    EXPECT_EQ(LinesWith(text, "- AMC - switchBannerNetwork").size(), banners ? 1u : 0u);
  }
}

TEST(CommandLine, AnUnknownSceneOrResourcesFolderIsABadArgument) {
  engine::testing::TempFolder data;
  // "/proc/self" is a folder that exists but holds no game resources, so the check has to look
  // inside the folder and not only for it.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--scene", "bogus"}, {"--resources", (data.Path() / "none").string()}, {"--resources", "/proc/self"}}) {
    std::vector<std::string> all = {"--headless", "--fast", "--data-dir", data.Path().string()};
    all.insert(all.end(), args.begin(), args.end());
    const Result run = RunSlugger(all);
    EXPECT_EQ(run.exitCode, 2) << args.back() << "\n" << run.err;
    const std::vector<std::string> named = LinesWith(run.err, "slugger: ");
    ASSERT_EQ(named.size(), 1u) << run.err;
    EXPECT_NE(named.front().find(args.front()), std::string::npos) << named.front();
    EXPECT_EQ(LinesWith(run.err, "usage: slugger").size(), 1u);
  }
}

// A data folder that takes no writes: said once, at start; the game still plays; the summary
// says the progress was not saved.
TEST(CommandLine, ADataFolderThatCannotBeWrittenIsSaidOnceAndThePlayIsNotSaved) {
  engine::testing::TempFolder scratch;
  const std::filesystem::path file = scratch.Path() / "a-file";
  std::ofstream(file) << "not a folder";
  // chmod does not stop root; a folder of /proc stops everyone.
  std::filesystem::path readOnly = "/proc/self";
  if (geteuid() != 0) {
    readOnly = scratch.Path() / "read-only";
    std::filesystem::create_directory(readOnly);
    // Mode 0500 lets the owner list and enter the folder but create nothing in it.
    chmod(readOnly.c_str(), 0500);
  }
  // Four ways to fail: the path is a file, its parent is a file, the folder exists but takes no
  // writes, and the folder cannot be created at all.
  for (const std::filesystem::path& dataDir :
       {file, file / "under", readOnly, std::filesystem::path("/proc/slugger")}) {
    const Result run =
        RunSlugger({"--headless", "--fast", "--bot", "perfect", "--seconds", "60", "--data-dir", dataDir.string()});
    EXPECT_EQ(run.exitCode, 0) << dataDir << "\n" << run.err;
    const std::vector<std::string> said = LinesWith(run.err, "progress will not be saved: ");
    ASSERT_EQ(said.size(), 1u) << dataDir << "\n" << run.err;
    // Not a line for every save that fails.
    for (const char* writer : {"Prefs: ", "SaveStore: ", "LocalNotifications: "})
      EXPECT_TRUE(LinesWith(run.err, writer).empty()) << dataDir << "\n" << run.err;
    EXPECT_NE(said.front().find(dataDir.string()), std::string::npos) << said.front();
    const nlohmann::json summary = LastLine(run.out);
    EXPECT_EQ(summary["saved"], false) << dataDir;
    EXPECT_GT(summary["hits"].get<int>(), 0) << dataDir << ": the game still plays";
  }
  chmod((scratch.Path() / "read-only").c_str(), 0700);
  // The log file keeps what the console leaves out.
  const std::filesystem::path log = scratch.Path() / "run.log";
  // The log goes to the scratch folder, which can be written, so only the saving fails here and
  // not the record of it.
  const Result logged = RunSlugger({"--headless", "--fast", "--bot", "perfect", "--seconds", "20", "--log",
                                    log.string(), "--data-dir", (file / "under").string()});
  EXPECT_EQ(logged.exitCode, 0);
  std::ifstream in(log);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // More than one failed save in the log, where the console runs above showed none: repeated
  // failures are held back from the console, not dropped.
  EXPECT_GT(LinesWith(text, "SaveStore: could not save").size(), 1u);
  EXPECT_EQ(LinesWith(text, "progress will not be saved").size(), 1u);
  EXPECT_TRUE(std::filesystem::is_regular_file(file)) << "the file given as a folder is left as it was";

  const Result fine = RunSlugger(
      {"--headless", "--fast", "--bot", "off", "--seconds", "1", "--data-dir", (scratch.Path() / "fine").string()});
  EXPECT_EQ(fine.exitCode, 0);
  EXPECT_TRUE(LinesWith(fine.err, "progress will not be saved").empty()) << fine.err;
  EXPECT_EQ(LastLine(fine.out)["saved"], true);
  // The names are collected to make sure that no file with ".write-check" in its name is left
  // among the player's data after a run that could save.
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.Path() / "fine"))
    left.push_back(entry.path().filename().string());
  for (const std::string& name : left) EXPECT_EQ(name.find(".write-check"), std::string::npos) << name;
}

// With no ad fill the mediation retries and logs the same error hundreds of times; the console
// shows it once with a count, the --log file keeps every line.
TEST(CommandLine, TheConsoleCollapsesARepeatedLogLineAndTheLogFileKeepsThemAll) {
  engine::testing::TempFolder data;
  const std::filesystem::path profile = data.Path() / "no-fill.json";
  std::ofstream(profile) << R"({ "offline": false, "defaults": { "fillRate": 0.0, "loadLatencyMin": 0.5,
                                "loadLatencyMax": 2.5, "showLength": 5 } })";
  const std::filesystem::path log = data.Path() / "run.log";
  const Result run = RunSlugger({"--headless", "--fast", "--bot", "perfect", "--seconds", "600", "--ads-profile",
                                 profile.string(), "--log", log.string(), "--data-dir", (data.Path() / "d").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string flood = "- AMC - Cannot switch adnetwork currently.";
  std::ifstream in(log);
  const std::string logged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t inLog = LinesWith(logged, flood).size();
  EXPECT_GT(inLog, 100u);
  const std::size_t onConsole = LinesWith(run.err, flood).size();
  // The console may show less than a twentieth of what the log holds: with 200 lines in the log, 9
  // on the console pass (180) and 10 do not (200). A ratio is used because the number of retries
  // depends on how the play goes.
  EXPECT_LT(onConsole * 20, inLog) << run.err;
  EXPECT_FALSE(LinesWith(run.err, "(repeated ").empty()) << run.err;
}

TEST(CommandLine, ABadDeviceProfileStopsTheGameNamingTheFileAndTheKey) {
  engine::testing::TempFolder data;
  const std::filesystem::path bad = data.Path() / "phone.json";
  const std::filesystem::path good = data.Path() / "good.json";
  // The message is looked for in this file, so the program has to open its log before it reads the
  // profile that makes it stop.
  const std::filesystem::path log = data.Path() / "run.log";
  std::ofstream(bad) << R"({"densityDpi": "high"})";
  std::ofstream(good) << R"({"densityDpi": 320})";
  // The same arguments with a good profile must exit with 0 further down, which pins the refusal
  // on the content of the file and not on the option.
  const Result refused = RunSlugger({"--headless", "--fast", "--seconds", "1", "--data-dir", data.Path().string(),
                                     "--log", log.string(), "--device-profile", bad.string()});
  EXPECT_EQ(refused.exitCode, 2);
  std::ifstream in(log);
  const std::string logged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(logged.find("Device profile " + bad.string() + ": densityDpi must be a whole number"), std::string::npos)
      << logged;
  EXPECT_EQ(RunSlugger({"--headless", "--fast", "--seconds", "1", "--data-dir", data.Path().string(),
                        "--device-profile", good.string()})
                .exitCode,
            0);
  EXPECT_EQ(RunSlugger({"--device-profile"}).exitCode, 2);
}

TEST(CommandLine, ABadInHouseProfileStopsTheGameNamingTheFileAndTheKey) {
  engine::testing::TempFolder data;
  const std::filesystem::path bad = data.Path() / "inhouse.json";
  const std::filesystem::path good = data.Path() / "good.json";
  const std::filesystem::path log = data.Path() / "run.log";
  // The package has no dot, and the message must give the path to the value, "apps[0].package", so
  // that the entry can be found in a longer list.
  std::ofstream(bad) << R"({"apps": [{"name": "X", "package": "nodots", "colour": "#000000"}]})";
  // A profile may name a single key and leave out the rest, the list of apps included.
  std::ofstream(good) << R"({"showLatency": 0.1})";
  const Result refused = RunSlugger({"--headless", "--fast", "--seconds", "1", "--data-dir", data.Path().string(),
                                     "--log", log.string(), "--inhouse-profile", bad.string()});
  EXPECT_EQ(refused.exitCode, 2);
  std::ifstream in(log);
  const std::string logged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(logged.find("In-house ads profile " + bad.string() + ": apps[0].package must be"), std::string::npos)
      << logged;
  EXPECT_EQ(RunSlugger({"--headless", "--fast", "--seconds", "1", "--data-dir", data.Path().string(),
                        "--inhouse-profile", good.string()})
                .exitCode,
            0);
  EXPECT_EQ(RunSlugger({"--inhouse-profile"}).exitCode, 2);
}

TEST(CommandLine, ABadServicesProfileStopsTheGameNamingTheFileAndTheKey) {
  engine::testing::TempFolder data;
  const std::filesystem::path bad = data.Path() / "services.json";
  const std::filesystem::path good = data.Path() / "good.json";
  const std::filesystem::path log = data.Path() / "run.log";
  // The bad value sits one level down, next to a good "outcome", and the message must name it with
  // its parent as "fetch.fetchesPerHour".
  std::ofstream(bad) << R"({"fetch": {"outcome": "ok", "fetchesPerHour": "many"}})";
  // A profile that declares a dependency unavailable is still a valid profile: the game has to run
  // with it and exit with 0.
  std::ofstream(good) << R"({"dependencyStatus": "UnavailableMissing", "latency": 0})";
  const Result refused = RunSlugger({"--headless", "--fast", "--seconds", "1", "--data-dir", data.Path().string(),
                                     "--log", log.string(), "--services-profile", bad.string()});
  EXPECT_EQ(refused.exitCode, 2);
  std::ifstream in(log);
  const std::string logged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(logged.find("Services profile " + bad.string() + ": fetch.fetchesPerHour"), std::string::npos) << logged;
  EXPECT_EQ(RunSlugger({"--headless", "--fast", "--seconds", "1", "--data-dir", data.Path().string(),
                        "--services-profile", good.string()})
                .exitCode,
            0);
  EXPECT_EQ(RunSlugger({"--services-profile"}).exitCode, 2);
}

}  // namespace
