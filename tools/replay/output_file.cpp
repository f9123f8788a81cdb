#include "tools/replay/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include "kit/session/printable.h"

namespace replay {

namespace {

using kit::session::Printable;

std::string Failure(const std::string& path, int error) {
  return "cannot write " + Printable(path) + ": " + std::strerror(error);
}

struct Place {
  std::string target;    // the file itself, links followed
  bool inPlace = false;  // a device or a pipe
  bool exists = false;
  unsigned mode = 0;  // of the existing file
};

bool Resolve(const std::string& path, Place& place, std::string& error) {
  place.target = path;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) {
      error = Failure(path, errno);
      return false;
    }
    return true;  // a new file (or a link to nowhere, which the file replaces)
  }
  if (S_ISDIR(st.st_mode)) {
    error = "cannot write " + Printable(path) + ": it is a folder";
    return false;
  }
  place.exists = true;
  place.inPlace = !S_ISREG(st.st_mode);
  place.mode = st.st_mode & 07777;
  if (char* real = ::realpath(path.c_str(), nullptr)) {
    place.target = real;
    std::free(real);
  }
  return true;
}

std::string Folder(const std::string& file) {
  const size_t slash = file.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return file.substr(0, slash);
}

std::string BaseName(const std::string& file) {
  const size_t slash = file.rfind('/');
  return slash == std::string::npos ? file : file.substr(slash + 1);
}

// A new file beside target; its name in name.
int MakeTemporary(const std::string& target, std::string& name) {
  name = Folder(target) + "/." + BaseName(target) + ".XXXXXX";
  return ::mkstemp(name.data());
}

unsigned NewFileMode() {
  // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives new
  // files 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666u & ~static_cast<unsigned>(mask);
}

}  // namespace

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Discard() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

bool OutputFile::Open(const std::string& path, std::string& error) {
  Discard();
  path_ = path;
  Place place;
  if (!Resolve(path, place, error)) return false;
  target_ = place.target;
  if (place.inPlace) {
    stream_ = std::fopen(target_.c_str(), "wb");
    if (stream_ == nullptr) {
      error = Failure(path, errno);
      return false;
    }
    return true;
  }
  mode_ = place.exists ? place.mode : NewFileMode();
  const int fd = MakeTemporary(target_, temporary_);
  if (fd < 0) {
    error = Failure(path, errno);
    temporary_.clear();
    return false;
  }
  stream_ = ::fdopen(fd, "wb");
  if (stream_ == nullptr) {
    error = Failure(path, errno);
    ::close(fd);
    return false;
  }
  return true;
}

bool OutputFile::Write(std::string_view bytes, std::string& error) {
  // fwrite need not set errno, so it is cleared first and a zero afterwards is reported as EIO.
  errno = 0;
  if (stream_ != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), stream_) == bytes.size()) return true;
  error = Failure(path_, errno != 0 ? errno : EIO);
  Discard();
  return false;
}

bool OutputFile::Commit(std::string& error) {
  if (stream_ == nullptr) {
    error = "cannot write " + Printable(path_);
    return false;
  }
  int failure = 0;
  errno = 0;
  if (std::fflush(stream_) != 0 || std::ferror(stream_) != 0) failure = errno != 0 ? errno : EIO;
  if (!temporary_.empty() && failure == 0 && ::fchmod(::fileno(stream_), static_cast<mode_t>(mode_)) != 0) {
    failure = errno;
  }
  errno = 0;
  const int closed = std::fclose(stream_);
  stream_ = nullptr;
  if (closed != 0 && failure == 0) failure = errno != 0 ? errno : EIO;
  if (failure == 0 && !temporary_.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0) failure = errno;
  if (failure != 0) {
    error = Failure(path_, failure);
    Discard();
    return false;
  }
  temporary_.clear();
  return true;
}

bool CheckWritable(const std::string& path, std::string& error) {
  Place place;
  if (!Resolve(path, place, error)) return false;
  if (place.inPlace) {
    if (::access(place.target.c_str(), W_OK) == 0) return true;
    error = Failure(path, errno);
    return false;
  }
  std::string name;
  const int fd = MakeTemporary(place.target, name);
  if (fd < 0) {
    error = Failure(path, errno);
    return false;
  }
  ::close(fd);
  ::unlink(name.c_str());
  return true;
}

}  // namespace replay
