// The built content_server program: it prints its port first, serves, logs each request and
// stops on SIGTERM with status 0; bad arguments exit 2 with a message.

#include "engine/net/web_request.h"
#include "engine/testing/temp_folder.h"
#include "support/exec_args.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <poll.h>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Program forks, runs the built server with its output captured, and lets a test read stdout line
// by line, send signals and collect the exit status. Line() and Finish() draw on one buffer filled
// by ReadSome(), so nothing read ahead is lost between them. Finish() returns only once stdout
// ends or stays silent for this cap and the child has exited, so a serving program must be
// signalled first. The cap, in milliseconds, limits each single wait for output, not the whole
// run.
constexpr int kCapMs = 60000;

// The program running with its stdout on a pipe and its stderr in a scratch file.
class Program {
 public:
  explicit Program(const std::vector<std::string>& args) {
    int fds[2];
    // With no pipe there is no child: the process id and descriptor stay at -1, and the destructor
    // has nothing to kill or close.
    if (pipe(fds) != 0) return;
    err_ = std::tmpfile();
    const testsupport::ExecArgs exec(CONTENT_SERVER_BINARY, args);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], STDOUT_FILENO);
      if (err_ != nullptr) dup2(fileno(err_), STDERR_FILENO);
      close(fds[0]);
      close(fds[1]);
      execv(exec.Program(), exec.Argv());
      // Reached only if execv fails. _exit skips the exit handlers and the stdio buffers inherited
      // from the test process, which would otherwise run and be flushed a second time here.
      _exit(127);
    }
    // While the parent held this write end, the pipe would never report its end, and a read after
    // the child's exit would last until the cap.
    close(fds[1]);
    out_ = fds[0];
  }
  ~Program() {
    // Covers a test that left early, for instance on a failed ASSERT, before Finish() stored a
    // status. The waitpid after the kill keeps the child from lingering as a zombie.
    if (pid_ > 0 && status_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
    if (err_ != nullptr) std::fclose(err_);
  }

  /// The next line on stdout, waiting with a generous cap; empty at its end or past the cap.
  std::string Line() {
    // The buffer is searched before reading, since one read may bring several lines. A last piece
    // without a line break is not returned, but stays buffered for Finish().
    for (;;) {
      const std::size_t end = buffered_.find('\n');
      if (end != std::string::npos) {
        std::string line = buffered_.substr(0, end);
        buffered_.erase(0, end + 1);
        return line;
      }
      if (!ReadSome()) return {};
    }
  }
  /// Everything left on stdout, then the exit status (-1 when killed by a signal).
  int Finish(std::string& rest) {
    // Draining comes before waitpid: a child blocked on a full pipe could not exit, and the two
    // would wait for each other.
    while (ReadSome()) {
    }
    rest = buffered_;
    int status = 0;
    waitpid(pid_, &status, 0);
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return status_;
  }
  std::string Errors() const {
    std::string text;
    if (err_ == nullptr) return text;
    // The child inherited this open file, so both share one file position and rewinding moves the
    // child's as well. After Finish() the text is complete and nobody else writes.
    std::rewind(err_);
    for (int c = std::fgetc(err_); c != EOF; c = std::fgetc(err_)) text += static_cast<char>(c);
    return text;
  }
  void Signal(int number) const { kill(pid_, number); }

 private:
  bool ReadSome() {
    pollfd ready{out_, POLLIN, 0};
    // A timeout and a poll error end the reading just as the end of the stream does. When the
    // child closes its side, poll wakes as well and read then returns 0.
    if (poll(&ready, 1, kCapMs) <= 0) return false;
    std::array<char, 4096> chunk{};
    const ssize_t n = read(out_, chunk.data(), chunk.size());
    if (n <= 0) return false;
    buffered_.append(chunk.data(), static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  std::FILE* err_ = nullptr;
  std::string buffered_;
  int status_ = -1;
};

TEST(ContentServerProgram, PrintsItsPortServesAndStopsOnSigterm) {
  engine::testing::TempFolder temp("content-server-program");
  std::ofstream(temp / "remote_config.json") << R"({"welcome": "hi"})";
  // Port 0 lets the system pick a free port, so the real number has to be taken from the first
  // line printed.
  Program program({"--dir", temp.Path().string(), "--port", "0", "--collect-file", (temp / "posted.jsonl").string()});
  const std::string first = program.Line();
  std::smatch match;
  ASSERT_TRUE(
      std::regex_match(first, match, std::regex("content_server: serving (.*) on http://127\\.0\\.0\\.1:([0-9]+)/")))
      << first << program.Errors();
  // The program prints the resolved folder, which differs from the plain path when the temporary
  // folder lies behind a symbolic link.
  EXPECT_EQ(match[1].str(), std::filesystem::canonical(temp.Path()).string());
  const std::string port = match[2].str();

  auto request = engine::WebRequest::Get("http://127.0.0.1:" + port + "/remote_config.json");
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCapMs);
  while (!request->IsDone() && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(request->IsDone());
  EXPECT_EQ(request->Status(), 200);
  const std::vector<std::uint8_t> bytes = request->Bytes();
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), R"({"welcome": "hi"})");
  // Its log line comes before the stop.
  std::string line;
  do {
    // Skips other output until the request's line. An empty line means the end or the cap and also
    // stops the loop, so a missing log line fails the check below instead of hanging.
    line = program.Line();
  } while (!line.empty() && line.rfind("GET ", 0) != 0);
  // 17 is the size of the body {"welcome": "hi"}: 9 characters for the quoted name, 4 for the
  // quoted value, and the colon, the space and two braces.
  EXPECT_EQ(line, "GET /remote_config.json 200 17");

  program.Signal(SIGTERM);
  std::string rest;
  EXPECT_EQ(program.Finish(rest), 0) << program.Errors();
  EXPECT_NE(rest.find("content_server: stopping on SIGTERM"), std::string::npos) << rest;
  // The collect file exists although nothing was posted.
  EXPECT_TRUE(std::filesystem::exists(temp / "posted.jsonl"));
}

TEST(ContentServerProgram, HelpAndBadArguments) {
  engine::testing::TempFolder temp("content-server-program");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;  // on stderr, or on stdout for --help
  };
  // Every row must make the program end by itself, as no signal is sent. A row that started
  // serving would hold up Finish().
  const Case cases[] = {
      {{"--help"}, 0, "usage: content_server --dir DIR"},
      {{}, 2, "--dir DIR is required"},
      {{"--dir", temp.Path().string(), "--port", "99999"}, 2, "--port \"99999\" is not a port number"},
      {{"--dir", temp.Path().string(), "--fail-rate", "2"}, 2, "--fail-rate \"2\" is not a share"},
      {{"--dir", temp.Path().string(), "--frobnicate"}, 2, "unknown argument \"--frobnicate\""},
      {{"--dir", (temp / "missing").string()}, 2, "is not a folder"},
      {{"--dir", temp.Path().string(), "--collect-file", (temp / "no/such/file").string()}, 2, "cannot append"},
  };
  for (const Case& c : cases) {
    Program program(c.args);
    std::string out;
    EXPECT_EQ(program.Finish(out), c.status) << c.says;
    const std::string said = c.status == 0 ? out : program.Errors();
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    if (c.status == 2) {
      EXPECT_NE(said.find("--help lists the options"), std::string::npos) << said;
    }
  }
}

}  // namespace
