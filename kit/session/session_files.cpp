#include "kit/session/session_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <tuple>
#include <utility>

#include <sys/stat.h>

#include "kit/session/file_io.h"
#include "kit/session/printable.h"

namespace kit::session {

namespace {

constexpr std::string_view kSuffix = ".replay";
constexpr int kMaxSameSecond = 100;
// A folder with more entries than this is searched no further.
constexpr int kMaxEntries = 100000;

// Not by strftime: a page would get the C library's whole date formatting for it.
std::string Stamp(std::time_t at) {
  std::tm t{};
  localtime_r(&at, &t);
  char out[64];
  std::snprintf(out, sizeof out, "%04d%02d%02d-%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                t.tm_min, t.tm_sec);
  return out;
}

bool AllDigits(std::string_view s) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

bool PupilPart(std::string_view part) {
  return !part.empty() && part.size() <= kMaxPupilFilePart && part.front() != '-' && part.back() != '-' &&
         part.find("--") == std::string_view::npos && std::all_of(part.begin(), part.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
         });
}

// For a name SaveSessionFile gives program's sessions: its time and its number within that second.
std::optional<std::pair<std::string, int>> SaveOrder(std::string_view name, std::string_view program) {
  const std::optional<SaveName> save = ReadSaveName(name);
  if (!save || save->program != program) return std::nullopt;
  return std::make_pair(std::string(save->stamp), save->number);
}

std::string Stem(std::string_view program, const std::optional<Pupil>& pupil, std::time_t at) {
  const std::string part = pupil ? PupilFilePart(*pupil) : std::string();
  return std::string(program) + "-" + (part.empty() ? "" : part + "-") + Stamp(at);
}

}  // namespace

std::optional<SaveName> ReadSaveName(std::string_view name) {
  if (name.size() <= kSuffix.size() || name.substr(name.size() - kSuffix.size()) != kSuffix) return std::nullopt;
  std::string_view rest = name.substr(0, name.size() - kSuffix.size());
  SaveName save;
  // A stamp ends in six digits, a number has at most three.
  const size_t dash = rest.rfind('-');
  if (dash != std::string_view::npos && rest.size() - dash - 1 <= 3 && AllDigits(rest.substr(dash + 1))) {
    save.number = 0;
    for (const char c : rest.substr(dash + 1)) save.number = save.number * 10 + (c - '0');
    rest = rest.substr(0, dash);
  }
  constexpr size_t kStamp = 15;  // YYYYMMDD-HHMMSS
  if (rest.size() < kStamp + 2 || rest[rest.size() - kStamp - 1] != '-') return std::nullopt;
  save.stamp = rest.substr(rest.size() - kStamp);
  if (save.stamp[8] != '-' || !AllDigits(save.stamp.substr(0, 8)) || !AllDigits(save.stamp.substr(9))) {
    return std::nullopt;
  }
  // PROGRAM or PROGRAM-PUPIL before the stamp: a program's name has no dash.
  const std::string_view before = rest.substr(0, rest.size() - kStamp - 1);
  const size_t first = before.find('-');
  save.program = before.substr(0, first);
  if (save.program.empty()) return std::nullopt;
  if (first != std::string_view::npos) {
    save.pupil = before.substr(first + 1);
    if (!PupilPart(save.pupil)) return std::nullopt;
  }
  return save;
}

std::string SessionFileName(std::string_view program, const std::optional<Pupil>& pupil, std::time_t at) {
  return Stem(program, pupil, at) + std::string(kSuffix);
}

bool SaveSessionFile(const std::string& folder, std::string_view program, const std::optional<Pupil>& pupil,
                     std::string_view text, std::time_t at, std::string& path, std::string& error) {
  const std::string stem = folder + "/" + Stem(program, pupil, at);
  int fd = -1;
  for (int n = 1; n <= kMaxSameSecond && fd < 0; ++n) {
    path = stem + (n == 1 ? "" : "-" + std::to_string(n)) + std::string(kSuffix);
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = "cannot write " + Printable(path) + ": " + std::strerror(errno);
    return false;
  }
  bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
  int failure = written ? 0 : errno;
  if (::close(fd) != 0 && written) {
    written = false;
    failure = errno;
  }
  if (!written) {
    ::unlink(path.c_str());
    error = "cannot write " + Printable(path) + ": " + std::strerror(failure);
    return false;
  }
  return true;
}

std::optional<std::string> NewestSessionFile(const std::string& folder, std::string_view program) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  // By the file's own time: the clock may have been set back since a save, and a name's time is
  // the local time of its day. The name's order tells saves of the same moment apart.
  using Order = std::tuple<int64_t, int64_t, std::pair<std::string, int>>;
  std::optional<Order> newest;
  std::string found;
  for (int seen = 0; !ec && it != std::filesystem::directory_iterator() && seen < kMaxEntries;
       it.increment(ec), ++seen) {
    const std::string path = it->path().string();
    const auto order = SaveOrder(it->path().filename().string(), program);
    struct stat st {};
    // lstat looks at the entry itself, so a link is not taken for its target. A file that vanished
    // since it was listed is skipped too.
    if (!order || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // Compared left to right: seconds, nanoseconds, stamp, then the number as an int, so that -10
    // ranks after -2.
    Order candidate{st.st_mtim.tv_sec, st.st_mtim.tv_nsec, *order};
    if (newest && candidate <= *newest) continue;
    newest = std::move(candidate);
    found = path;
  }
  if (!newest) return std::nullopt;
  return found;
}

}  // namespace kit::session
