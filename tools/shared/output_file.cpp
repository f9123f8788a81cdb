#include "tools/shared/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>

#include "kit/session/printable.h"
#include "kit/session/translation.h"

namespace replay {

namespace {

using kit::session::_;
using kit::session::Fill;
using kit::session::Printable;

std::string Failure(const std::string& path, int error) {
  return Fill(_("cannot write %s: %s"), {Printable(path), std::strerror(error)});
}

std::string Refusal(const std::string& path, const std::string& why) {
  return Fill(_("cannot write %s: %s"), {Printable(path), why});
}

// Where a file goes: the folder opened, its name there, and what is there now.
struct Place {
  int folder = -1;
  std::string name;
  bool inPlace = false;  // a device or a pipe, written as it is
  bool exists = false;
  unsigned mode = 0;  // of the existing file
};

std::string FolderOf(const std::string& file) {
  const size_t slash = file.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return file.substr(0, slash);
}

std::string BaseName(const std::string& file) {
  const size_t slash = file.rfind('/');
  return slash == std::string::npos ? file : file.substr(slash + 1);
}

// The user's name: links followed to the file they name.
bool ResolveUsers(const std::string& path, Place& place, std::string& error) {
  std::string target = path;
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) {
      error = Failure(path, errno);
      return false;
    }
    // A new file (or a link to nowhere, which the file replaces).
  } else if (S_ISDIR(st.st_mode)) {
    error = Refusal(path, _("it is a folder"));
    return false;
  } else {
    place.exists = true;
    place.inPlace = !S_ISREG(st.st_mode);
    place.mode = st.st_mode & 07777;
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  place.name = BaseName(target);
  place.folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (place.folder < 0) {
    error = Failure(path, errno);
    return false;
  }
  return true;
}

// A script's name: each folder on the way opened without following a link, the file itself no link
// and no device or pipe. The script's grammar has kept the name relative and free of "..".
bool ResolveScripts(const std::string& path, Place& place, std::string& error) {
  place.folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  size_t start = 0;
  for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', start)) {
    const std::string part = path.substr(start, slash - start);
    start = slash + 1;
    if (place.folder < 0 || part.empty() || part == ".") continue;
    const int next = ::openat(place.folder, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) {
      error = errno == ELOOP || errno == ENOTDIR
                  ? Refusal(path, _("a folder on its way is a symbolic link or no folder"))
                  : Failure(path, errno);
      return false;  // Resolve closes the folder
    }
    ::close(place.folder);
    place.folder = next;
  }
  if (place.folder < 0) {
    error = Failure(path, errno);
    return false;
  }
  place.name = path.substr(start);
  struct stat st {};
  if (::fstatat(place.folder, place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return true;
    error = Failure(path, errno);
    return false;
  }
  if (S_ISLNK(st.st_mode)) {
    error = Refusal(path, _("it is a symbolic link, and a script's picture never follows one"));
  } else if (S_ISDIR(st.st_mode)) {
    error = Refusal(path, _("it is a folder"));
  } else if (!S_ISREG(st.st_mode)) {
    error = Refusal(path, _("it is no regular file (a named pipe or a device)"));
  } else {
    place.exists = true;
    place.mode = st.st_mode & 07777;
    return true;
  }
  return false;
}

bool Resolve(const std::string& path, Names names, Place& place, std::string& error) {
  const bool resolved = names == Names::kUsers ? ResolveUsers(path, place, error) : ResolveScripts(path, place, error);
  if (!resolved && place.folder >= 0) {
    ::close(place.folder);
    place.folder = -1;
  }
  return resolved;
}

// A new file beside name in folder; its name in temporary.
int MakeTemporary(int folder, const std::string& name, std::string& temporary) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const unsigned tag =
        static_cast<unsigned>(::getpid()) * 2654435761u + (++counter) * 40503u + static_cast<unsigned>(attempt);
    temporary = "." + name + "." + std::to_string(tag % 1000000u);
    const int fd = ::openat(folder, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

unsigned NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666u & ~static_cast<unsigned>(mask);
}

}  // namespace

OutputFile::~OutputFile() { Discard(); }

void OutputFile::Discard() {
  if (stream_ != nullptr) std::fclose(stream_);
  stream_ = nullptr;
  closed_ = false;
  if (!temporary_.empty()) ::unlinkat(folder_, temporary_.c_str(), 0);
  temporary_.clear();
  if (folder_ >= 0) ::close(folder_);
  folder_ = -1;
}

bool OutputFile::Open(const std::string& path, Names names, std::string& error) {
  Discard();
  path_ = path;
  Place place;
  if (!Resolve(path, names, place, error)) return false;
  folder_ = place.folder;
  name_ = place.name;
  if (place.inPlace) {
    const int fd = ::openat(folder_, name_.c_str(), O_WRONLY | O_CLOEXEC);
    stream_ = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (stream_ == nullptr) {
      error = Failure(path, errno);
      if (fd >= 0) ::close(fd);
      return false;
    }
    return true;
  }
  mode_ = place.exists ? place.mode : NewFileMode();
  const int fd = MakeTemporary(folder_, name_, temporary_);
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
  errno = 0;
  if (stream_ != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), stream_) == bytes.size()) return true;
  error = Failure(path_, errno != 0 ? errno : EIO);
  Discard();
  return false;
}

bool OutputFile::Close(std::string& error) {
  if (stream_ == nullptr) {
    error = Fill(_("cannot write %s"), {Printable(path_)});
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
  if (failure != 0) {
    error = Failure(path_, failure);
    Discard();
    return false;
  }
  closed_ = true;
  return true;
}

bool OutputFile::Commit(std::string& error) {
  if (!closed_ && !Close(error)) return false;
  // rename never follows a link in the file's place: it replaces the link itself.
  if (!temporary_.empty() && ::renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) != 0) {
    error = Failure(path_, errno);
    Discard();
    return false;
  }
  temporary_.clear();
  Discard();
  return true;
}

bool CheckWritable(const std::string& path, std::string& error) {
  Place place;
  if (!Resolve(path, Names::kUsers, place, error)) return false;
  bool writable = true;
  if (place.inPlace) {
    if (::faccessat(place.folder, place.name.c_str(), W_OK, 0) != 0) {
      error = Failure(path, errno);
      writable = false;
    }
  } else {
    std::string temporary;
    const int fd = MakeTemporary(place.folder, place.name, temporary);
    if (fd >= 0) {
      ::close(fd);
      ::unlinkat(place.folder, temporary.c_str(), 0);
    } else {
      error = Failure(path, errno);
      writable = false;
    }
  }
  ::close(place.folder);
  return writable;
}

bool CheckOutputApart(const std::string& path, const std::vector<std::string>& inputs, std::string& error) {
  struct stat out {};
  // Nothing there (or nothing it can be told about) is no input: Open says what else is wrong.
  if (::stat(path.c_str(), &out) != 0) return true;
  if (S_ISDIR(out.st_mode)) {
    error = Refusal(path, _("it is a folder"));
    return false;
  }
  if (!S_ISREG(out.st_mode)) {
    error = Refusal(path, _("it is no regular file (a named pipe or a device)"));
    return false;
  }
  for (const std::string& input : inputs) {
    struct stat in {};
    if (::stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino) {
      error = Refusal(path, Fill(_("it is %s, one of the files it is made from"), {Printable(input)}));
      return false;
    }
  }
  return true;
}

}  // namespace replay
