#include "kit/session/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <sys/stat.h>

namespace kit::session {

namespace {

FileProblem Kind(const struct stat& st, size_t maxBytes) {
  if (S_ISDIR(st.st_mode)) return FileProblem::kFolder;
  if (!S_ISREG(st.st_mode)) return FileProblem::kNotRegular;
  if (static_cast<uint64_t>(st.st_size) > maxBytes) return FileProblem::kTooLarge;
  return FileProblem::kNone;
}

}  // namespace

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    // write may take fewer bytes than offered: when 4 of 10 are taken, the next round offers the
    // other 6.
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of 0 bytes sets no errno, yet a caller reads errno after false.
      if (n == 0) errno = EIO;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

FileProblem ReadToEnd(int fd, size_t maxBytes, std::string& text, int& error) {
  text.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      return FileProblem::kReadFailed;
    }
    if (n == 0) return FileProblem::kNone;
    text.append(buffer, static_cast<size_t>(n));
    if (text.size() > maxBytes) return FileProblem::kTooLarge;
  }
}

FileProblem ReadRegularFile(const std::string& path, size_t maxBytes, std::string& text, int& error, Links links) {
  text.clear();
  if (path.find('\0') != std::string::npos) {
    error = ENOENT;
    return FileProblem::kCannotOpen;
  }
  const bool follow = links == Links::kFollow;
  struct stat st {};
  if ((follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) {
    error = errno;
    return FileProblem::kCannotOpen;
  }
  if (S_ISLNK(st.st_mode)) return FileProblem::kLink;
  if (const FileProblem kind = Kind(st, maxBytes); kind != FileProblem::kNone) return kind;
  // Looked at again once open, for a file swapped meanwhile (a link put there is not followed
  // when links are refused); O_NONBLOCK so that a pipe put there cannot block the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
  if (fd < 0) {
    error = errno;
    return !follow && error == ELOOP ? FileProblem::kLink : FileProblem::kCannotOpen;
  }
  const dev_t device = st.st_dev;
  const ino_t inode = st.st_ino;
  FileProblem problem = ::fstat(fd, &st) == 0 ? Kind(st, maxBytes) : FileProblem::kReadFailed;
  if (problem == FileProblem::kReadFailed) error = errno;
  if (problem == FileProblem::kNone && (st.st_dev != device || st.st_ino != inode)) {
    error = EAGAIN;  // another file than the one looked at: it was replaced just then
    problem = FileProblem::kCannotOpen;
  }
  if (problem == FileProblem::kNone) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    problem = ReadToEnd(fd, maxBytes, text, error);
  }
  ::close(fd);
  return problem;
}

}  // namespace kit::session
