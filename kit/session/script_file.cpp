#include "kit/session/script_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

#include "kit/session/printable.h"

namespace kit::session {

namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ > STDERR_FILENO) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string TooLarge(const std::string& name) {
  return "the script " + name + " is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB";
}

// Reads to the end, or to one byte past the limit.
bool ReadAll(int fd, const std::string& name, std::string& text, std::string& error) {
  text.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read the script " + name + ": " + std::strerror(errno);
      return false;
    }
    if (n == 0) return true;
    text.append(buffer, static_cast<size_t>(n));
    if (text.size() > kMaxScriptBytes) {
      error = TooLarge(name);
      return false;
    }
  }
}

}  // namespace

bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
  if (path == "-") return ReadAll(STDIN_FILENO, "on standard input", text, error);
  const std::string name = Printable(path);
  // Without O_NONBLOCK, opening a named pipe would wait for a writer before anything is checked.
  const Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    error = "cannot read the script " + name + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    error = "cannot read the script " + name + ": " + std::strerror(errno);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    error = "the script " + name + " is a folder, not a file";
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = "the script " + name + " is not a regular file (give - to read standard input)";
    return false;
  }
  if (static_cast<uint64_t>(st.st_size) > kMaxScriptBytes) {
    error = TooLarge(name);
    return false;
  }
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  return ReadAll(fd.get(), name, text, error);
}

}  // namespace kit::session
