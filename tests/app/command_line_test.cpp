#include "engine/testing/temp_folder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Result {
  int exitCode = -1;
  std::string out;
};

// Runs the built program with `args` (no shell) and collects what it prints on stdout.
Result RunSlugger(const std::vector<std::string>& args) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    std::vector<char*> argv;
    static std::string program = SLUGGER_BINARY;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(pipeFds[1]);
  Result result;
  std::array<char, 4096> buffer{};
  ssize_t n = 0;
  while ((n = read(pipeFds[0], buffer.data(), buffer.size())) > 0)
    result.out.append(buffer.data(), static_cast<std::size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

nlohmann::json LastLine(const std::string& out) {
  const std::size_t end = out.find_last_not_of('\n');
  const std::size_t start = out.rfind('\n', end);
  return nlohmann::json::parse(
      out.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1));
}

TEST(CommandLine, AHeadlessPerfectBotClearsAStageAndTheNextRunStartsThere) {
  engine::testing::TempFolder data;
  const Result first = RunSlugger({"--headless", "--fast", "--bot", "perfect", "--seed", "1", "--seconds", "300",
                                   "--data-dir", data.Path().string()});
  ASSERT_EQ(first.exitCode, 0) << first.out;
  const nlohmann::json played = LastLine(first.out);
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
  const Result run = RunSlugger({"--headless", "--fast", "--bot", "sloppy", "--seconds", "1200", "--clock-offset-hours",
                                 "25", "--data-dir", data.Path().string()});
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const nlohmann::json summary = LastLine(run.out);
  EXPECT_GE(summary["runs"].get<int>(), 10) << run.out;
  EXPECT_GT(summary["continues"].get<int>(), 0);
  EXPECT_GE(summary["bats_owned"].get<int>(), 2);
}

// A screenshot taken at a moment of play rather than a time: the frame a quarter second after
// the first game over, whatever the data makes that time; a moment that never comes is an error.
TEST(CommandLine, AScreenshotAfterALogLineWaitsForItAndFailsWhenItNeverComes) {
  engine::testing::TempFolder data;
  const std::string png = (data.Path() / "miss.png").string();
  const Result miss =
      RunSlugger({"--headless", "--bot", "sloppy", "--screenshot", png, "--after", "Change State To: Gameover", "--at",
                  "0.25", "--seconds", "300", "--data-dir", (data.Path() / "a").string()});
  ASSERT_EQ(miss.exitCode, 0) << miss.out;
  const nlohmann::json summary = LastLine(miss.out);
  EXPECT_EQ(summary["state"], "Gameover");
  EXPECT_GE(summary["misses"].get<int>(), 1);
  EXPECT_GT(std::filesystem::file_size(png), 1000u);

  const Result never =
      RunSlugger({"--headless", "--bot", "off", "--screenshot", (data.Path() / "never.png").string(), "--after",
                  "Change State To: Gameover", "--seconds", "5", "--data-dir", (data.Path() / "b").string()});
  EXPECT_EQ(never.exitCode, 1);
  EXPECT_FALSE(std::filesystem::exists(data.Path() / "never.png"));
}

TEST(CommandLine, ShopOpensTheBatShopAndStaysThere) {
  engine::testing::TempFolder data;
  const Result run =
      RunSlugger({"--headless", "--fast", "--shop", "--seconds", "3", "--data-dir", data.Path().string()});
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const nlohmann::json summary = LastLine(run.out);
  EXPECT_EQ(summary["state"], "ShopBat");
  EXPECT_EQ(summary["runs"], 0);
}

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

TEST(CommandLine, ABadDeviceProfileStopsTheGameNamingTheFileAndTheKey) {
  engine::testing::TempFolder data;
  const std::filesystem::path bad = data.Path() / "phone.json";
  const std::filesystem::path good = data.Path() / "good.json";
  const std::filesystem::path log = data.Path() / "run.log";
  std::ofstream(bad) << R"({"densityDpi": "high"})";
  std::ofstream(good) << R"({"densityDpi": 320})";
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

}  // namespace
