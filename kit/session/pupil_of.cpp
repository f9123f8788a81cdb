#include "kit/session/pupil_of.h"

#include <cstddef>

#include "kit/session/printable.h"

namespace kit::session {

namespace {

constexpr size_t kLongest = 80;

bool Digits(std::string_view text, size_t count) {
  if (text.size() < count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// PROGRAM-YYYYMMDD-HHMMSS, and -N after it for a second save in the same second.
bool SavedName(std::string_view stem) {
  const size_t dash = stem.find('-');
  if (dash == 0 || dash == std::string_view::npos) return false;
  std::string_view rest = stem.substr(dash + 1);
  if (!Digits(rest, 8) || rest.size() < 15 || rest[8] != '-' || !Digits(rest.substr(9), 6)) return false;
  rest.remove_prefix(15);
  return rest.empty() || (rest[0] == '-' && rest.size() > 1 && Digits(rest.substr(1), rest.size() - 1));
}

// The second line's name, if it gives one.
std::string_view NamedPupil(std::string_view text) {
  const size_t first = text.find('\n');
  if (first == std::string_view::npos) return {};
  std::string_view line = text.substr(first + 1);
  line = line.substr(0, line.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  constexpr std::string_view kStart = "# pupil ";
  if (line.substr(0, kStart.size()) != kStart) return {};
  line.remove_prefix(kStart.size());
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  return line;
}

}  // namespace

std::string PupilOf(std::string_view path, std::string_view text) {
  if (const std::string_view named = NamedPupil(text); !named.empty()) return Printable(named, kLongest);
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const size_t slash = path.rfind('/');
  const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = file.rfind('.');
  const std::string_view stem = dot == 0 || dot == std::string_view::npos ? file : file.substr(0, dot);
  if (SavedName(stem) && slash != std::string_view::npos && slash > 0) {
    const std::string_view folders = path.substr(0, slash);
    const size_t before = folders.rfind('/');
    const std::string_view folder = before == std::string_view::npos ? folders : folders.substr(before + 1);
    if (!folder.empty() && folder != "." && folder != "..") return Printable(folder, kLongest);
  }
  return Printable(stem, kLongest);
}

}  // namespace kit::session
