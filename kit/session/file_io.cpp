/*
 * Moves whole texts between strings and file descriptors, turning partial transfers and
 * interrupted calls into a single result. ReadRegularFile judges the path with stat, opens it,
 * judges the open descriptor with fstat, and only then hands it to ReadToEnd. Both judgements go
 * through Kind, and ReadToEnd counts once more as it reads, since a file can grow after fstat.
 */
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

FileProblem ReadRegularFile(const std::string& path, size_t maxBytes, std::string& text, int& error) {
  text.clear();
  // c_str() would end at the zero byte and name a different, shorter path.
  if (path.find('\0') != std::string::npos) {
    error = ENOENT;
    return FileProblem::kCannotOpen;
  }
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    error = errno;
    return FileProblem::kCannotOpen;
  }
  if (const FileProblem kind = Kind(st, maxBytes); kind != FileProblem::kNone) return kind;
  // Looked at again once open, for a file swapped meanwhile; O_NONBLOCK so that a pipe put there
  // cannot block the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return FileProblem::kCannotOpen;
  }
  FileProblem problem = ::fstat(fd, &st) == 0 ? Kind(st, maxBytes) : FileProblem::kReadFailed;
  // Kind never gives kReadFailed, so errno here is still the one fstat set.
  if (problem == FileProblem::kReadFailed) error = errno;
  if (problem == FileProblem::kNone) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    problem = ReadToEnd(fd, maxBytes, text, error);
  }
  ::close(fd);
  return problem;
}

}  // namespace kit::session
