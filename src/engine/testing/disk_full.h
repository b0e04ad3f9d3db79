#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace engine::testing {

/// While alive, writes of this process fail as on a full disk (even as root): the largest file it
/// may write is one byte, and the signal that would end it is ignored, so write answers EFBIG.
class DiskFull {
 public:
  DiskFull() {
    getrlimit(RLIMIT_FSIZE, &old_);
    previous_ = signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = old_;
    tiny.rlim_cur = 1;
    setrlimit(RLIMIT_FSIZE, &tiny);
  }
  ~DiskFull() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, previous_);
  }
  DiskFull(const DiskFull&) = delete;
  DiskFull& operator=(const DiskFull&) = delete;

 private:
  rlimit old_{};
  sighandler_t previous_ = nullptr;
};

}  // namespace engine::testing
