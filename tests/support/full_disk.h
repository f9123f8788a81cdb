#pragma once
// A disk that is full for this process: no file it writes may grow past a few bytes. A write
// beyond them fails (EFBIG, where a full disk gives ENOSPC) instead of raising SIGXFSZ, which is
// ignored meanwhile; programs started meanwhile inherit both.

#include <signal.h>

#include <cstddef>

#include <sys/resource.h>

namespace test_support {

class FullDisk {
 public:
  explicit FullDisk(size_t room) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldSignal_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = room;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, oldSignal_);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

 private:
  rlimit old_{};
  sighandler_t oldSignal_ = SIG_DFL;
};

}  // namespace test_support
