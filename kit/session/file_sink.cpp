#include "kit/session/file_sink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "kit/session/printable.h"

namespace kit::session {

FileSink::~FileSink() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileSink::Open(const std::string& path, std::string& error) {
  path_ = path;
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    error = "cannot write the recording " + Printable(path) + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void FileSink::Write(std::string_view lines) {
  if (fd_ < 0 || !error_.empty()) return;
  while (!lines.empty()) {
    const ssize_t n = ::write(fd_, lines.data(), lines.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = std::strerror(n < 0 ? errno : EIO);
      return;
    }
    lines.remove_prefix(static_cast<size_t>(n));
  }
}

bool FileSink::Close(std::string& error) {
  if (fd_ >= 0 && ::close(fd_) != 0 && error_.empty()) error_ = std::strerror(errno);
  fd_ = -1;
  if (error_.empty()) return true;
  error = "the recording " + Printable(path_) + " could not be written to its end: " + error_;
  return false;
}

}  // namespace kit::session
