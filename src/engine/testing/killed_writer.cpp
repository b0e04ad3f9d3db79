/*
 * Runs a writer in a forked child, kills it with SIGKILL and collects the ints it sent through a
 * pipe. The parent can wait for a first report, sleeps for the delay, kills and reaps the child,
 * and then drains the pipe so that the last complete report wins.
 */
#include "engine/testing/killed_writer.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace engine::testing {
namespace {

// Reads one reported value; false at end of stream or when nothing comes within `timeoutMs`.
bool ReadReport(int fd, int timeoutMs, int& value) {
  pollfd waiting{fd, POLLIN, 0};
  if (poll(&waiting, 1, timeoutMs) <= 0) return false;
  char buffer[sizeof(int)];
  std::size_t got = 0;
  // A read may return only part of an int. If the stream ends partway, `value` is left untouched.
  while (got < sizeof buffer) {
    const ssize_t n = read(fd, buffer + got, sizeof buffer - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  std::memcpy(&value, buffer, sizeof value);
  return true;
}

}  // namespace

KilledWriter KillWhileWriting(const std::function<void(int reportFd)>& write, int last, int firstReportMs,
                              std::chrono::microseconds delay) {
  KilledWriter result;
  result.last = last;
  int fds[2];
  if (pipe(fds) != 0) return result;
  const pid_t pid = fork();
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    return result;
  }
  if (pid == 0) {
    close(fds[0]);
    write(fds[1]);
    // _exit skips the exit handlers and stdio buffers inherited from the parent. `killed` is then
    // false, as no signal ended the child.
    _exit(5);  // a writer that returns is a fault of the test
  }
  // While the parent held this end open, the drain below would never see end of stream.
  close(fds[1]);
  if (firstReportMs > 0) result.reported = ReadReport(fds[0], firstReportMs, result.last);
  std::this_thread::sleep_for(delay);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  // Reports sent before the kill are still buffered in the pipe.
  for (int value = 0; ReadReport(fds[0], 1000, value);) {
    result.last = value;
    result.reported = true;
  }
  close(fds[0]);
  result.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  return result;
}

}  // namespace engine::testing
