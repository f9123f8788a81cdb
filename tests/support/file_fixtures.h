#pragma once
// Files from outside that a careless program trips over: a disk that is full, and a named pipe
// that would block whatever opens it.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <type_traits>

#include <sys/resource.h>
#include <sys/stat.h>

namespace test_support {

// The disk is full for this process: no file it writes may grow past room bytes. A write beyond
// fails (EFBIG, where a full disk gives ENOSPC) instead of raising SIGXFSZ, which is ignored
// meanwhile; programs started meanwhile inherit both.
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

// A named pipe at path, with nothing at its other end.
class NamedPipe {
 public:
  explicit NamedPipe(std::filesystem::path path) : path_(std::move(path)) { made_ = mkfifo(path_.c_str(), 0600) == 0; }
  bool Made() const { return made_; }

  // What fn gives, when it gives it within 3 s. A call that waits on the pipe for its other end is
  // let go then (the pipe opened at both ends and closed again), and gives nothing.
  template <class Fn>
  std::optional<std::invoke_result_t<Fn>> Within(Fn fn) {
    auto result = std::async(std::launch::async, fn);
    if (result.wait_for(std::chrono::seconds(3)) == std::future_status::ready) return result.get();
    const int both = open(path_.c_str(), O_RDWR | O_NONBLOCK);
    result.wait();
    if (both >= 0) close(both);
    return std::nullopt;
  }

 private:
  std::filesystem::path path_;
  bool made_ = false;
};

}  // namespace test_support
