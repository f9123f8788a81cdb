#include "kit/session/file_sink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>

#include "kit/session/file_io.h"
#include "kit/session/printable.h"
#include "kit/session/translation.h"

namespace kit::session {

namespace {

constexpr const char* kNotAFile = N_("it is no regular file (a named pipe or a device)");

std::string FolderOf(const std::string& file) {
  const std::string folder = std::filesystem::path(file).parent_path().string();
  // A bare name such as a.txt has an empty parent, which means the current folder.
  return folder.empty() ? "." : folder;
}

}  // namespace

FileSink::~FileSink() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileSink::Open(const std::string& path, bool replaceLater, std::string& error) {
  path_ = path;
  target_ = path;
  error_.clear();
  waitingLines_.clear();
  waiting_ = replaceLater;
  auto refuse = [&](const std::string& why) {
    error = Fill(_("cannot write the recording %s: %s"), {Printable(path), why});
    return false;
  };
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return refuse(std::strerror(errno));
  if (exists && S_ISDIR(st.st_mode)) return refuse(_("it is a folder"));
  if (exists && !S_ISREG(st.st_mode)) return refuse(_(kNotAFile));
  if (exists) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      target_ = real;
      std::free(real);
    }
  }
  if (replaceLater) {
    // Whether it can be written, without touching it.
    if (::access(exists ? target_.c_str() : FolderOf(target_).c_str(), W_OK) != 0) return refuse(std::strerror(errno));
    return true;
  }
  // O_NONBLOCK: a named pipe put there meanwhile cannot block the open; it is refused below.
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd_ < 0) return refuse(std::strerror(errno));
  const char* problem = nullptr;
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    problem = _(kNotAFile);
  } else if (::ftruncate(fd_, 0) != 0) {
    problem = std::strerror(errno);
  }
  if (problem != nullptr) {
    ::close(fd_);
    fd_ = -1;
    return refuse(problem);
  }
  return true;
}

void FileSink::Fail(int error) {
  if (error_.empty()) error_ = std::strerror(error);
}

void FileSink::WriteOut(std::string_view lines) {
  if (fd_ < 0 || Failed()) return;
  if (!WriteAll(fd_, lines)) Fail(errno);
}

void FileSink::Write(std::string_view lines) {
  if (waiting_) {
    waitingLines_ += lines;
  } else {
    WriteOut(lines);
  }
}

void FileSink::Replace() {
  if (!waiting_) return;
  // Cleared before the first step that can fail. After a failure fd_ is still -1, so later lines
  // are dropped instead of piling up in memory.
  waiting_ = false;
  // The temporary file lies in the target's own folder because rename works only within one file
  // system.
  std::string temporary = FolderOf(target_) + "/." + std::filesystem::path(target_).filename().string() + ".XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    Fail(errno);
    return;
  }
  struct stat st {};
  mode_t mode = 0666;
  if (::stat(target_.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    // The mask can be read only by setting another, so it is put back at once. With a mask of 022
    // a new file gets 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }
  // The order matters: content, mode and fsync are done before the rename, so the name never leads
  // to a half-written file, and a failure before it leaves the old one in place.
  if (!WriteAll(fd, waitingLines_) || ::fchmod(fd, mode) != 0 || ::fsync(fd) != 0 ||
      ::rename(temporary.c_str(), target_.c_str()) != 0) {
    Fail(errno);
    ::close(fd);
    ::unlink(temporary.c_str());
    return;
  }
  waitingLines_.clear();
  // The descriptor follows its file through the rename and stands at the end of the lines written,
  // so the next Write appends.
  fd_ = fd;
}

bool FileSink::Close(std::string& error) {
  if (fd_ >= 0 && ::close(fd_) != 0) Fail(errno);
  fd_ = -1;
  waiting_ = false;
  waitingLines_.clear();
  if (error_.empty()) return true;
  error = Fill(_("the recording %s could not be written to its end: %s"), {Printable(path_), error_});
  return false;
}

}  // namespace kit::session
