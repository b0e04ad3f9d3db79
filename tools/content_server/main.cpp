// content_server --dir DIR [options]: serves a folder over HTTP on 127.0.0.1 and collects the
// analytics batches posted to it, until SIGINT or SIGTERM. --help lists the options.
#include "content_server/command_line.h"
#include "content_server/content_server.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <pthread.h>
#include <string>
#include <vector>

namespace {

void Say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

std::string Share(double rate) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", rate);
  return text;
}

int Refuse(const std::string& why) {
  std::fprintf(stderr, "content_server: %s\n(content_server --help lists the options)\n", why.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const tools::ContentServerCommandLine line =
      tools::ParseContentServerArguments(std::vector<std::string>(argv + 1, argv + argc));
  if (line.help) {
    std::fputs(tools::ContentServerUsage().c_str(), stdout);
    return 0;
  }
  if (!line.error.empty()) return Refuse(line.error);
  std::error_code ec;
  if (!std::filesystem::is_directory(line.options.dir, ec)) {
    return Refuse("--dir \"" + line.options.dir.string() + "\" is not a folder");
  }

  // The signals are taken by sigwait below; blocked before the server's threads start, so
  // every thread inherits the mask and none is interrupted.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  // A request may be answered before the banner is out (a client already knocking on a fixed
  // port); its log line waits for the banner, so the port stays on the first line.
  std::mutex bannerMutex;
  std::unique_lock banner(bannerMutex);
  tools::ContentServerOptions options = line.options;
  options.log = [&bannerMutex](const std::string& text) {
    std::lock_guard printed(bannerMutex);
    Say(text);
  };
  tools::ContentServer server(options);
  std::string error;
  if (!server.Start(error)) {
    banner.unlock();
    // An unwritable collect file is the caller's argument; a busy port is the machine's state.
    if (error.rfind("cannot append", 0) == 0) return Refuse(error);
    std::fprintf(stderr, "content_server: %s\n", error.c_str());
    return 1;
  }
  Say("content_server: serving " + server.Root().string() + " on " + server.Url("/"));
  Say("content_server: analytics batches are POSTed to " + options.collectPath +
      (options.collectFile.empty() ? " and checked, not kept (no --collect-file)"
                                   : " and appended to " + options.collectFile.string()));
  if (options.latency.count() > 0 || options.failRate > 0.0) {
    Say("content_server: " + std::to_string(options.latency.count()) + " ms before every answer, " +
        Share(options.failRate) + " of requests failed with 503 (seed " + std::to_string(options.seed) + ")");
  }

  banner.unlock();

  int caught = 0;
  sigwait(&stopSignals, &caught);
  Say(std::string("content_server: stopping on ") + (caught == SIGINT ? "SIGINT" : "SIGTERM"));
  server.Stop();
  return 0;
}
