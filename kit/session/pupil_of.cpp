#include "kit/session/pupil_of.h"

#include <cstddef>
#include <optional>

#include "kit/session/printable.h"
#include "kit/session/pupil.h"
#include "kit/session/session_files.h"

namespace kit::session {

namespace {

constexpr size_t kLongest = 80;

}  // namespace

std::string PupilOf(std::string_view path, std::string_view text) {
  if (const std::optional<Pupil> named = ReadPupilLine(text)) return PupilText(*named);
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  const size_t slash = path.rfind('/');
  const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = file.rfind('.');
  const std::string_view stem = dot == 0 || dot == std::string_view::npos ? file : file.substr(0, dot);
  const std::optional<SaveName> save = ReadSaveName(file);
  // A saved name's own pupil part says who before the folder it lies in.
  if (save && !save->pupil.empty()) return Printable(save->pupil, kLongest);
  if (save && slash != std::string_view::npos && slash > 0) {
    const std::string_view folders = path.substr(0, slash);
    const size_t before = folders.rfind('/');
    const std::string_view folder = before == std::string_view::npos ? folders : folders.substr(before + 1);
    if (!folder.empty() && folder != "." && folder != "..") return Printable(folder, kLongest);
  }
  return Printable(stem, kLongest);
}

}  // namespace kit::session
