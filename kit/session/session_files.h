#pragma once
// Sessions saved as files in a folder, named after the program, the pupil and the time they were
// saved: hanoi-Ivanov-Petya-20250131-142530.replay, or hanoi-20250131-142530.replay with no pupil
// (a second save in the same second gets -2, -3, ...).

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "kit/session/pupil.h"

namespace kit::session {

// A name SaveSessionFile gives (in any folder): the program's name, the pupil's part (empty for
// none), the time and the number within that second, 1 for the first save, whose name has none.
struct SaveName {
  std::string_view program;
  std::string_view pupil;
  std::string_view stamp;
  int number = 1;
};
std::optional<SaveName> ReadSaveName(std::string_view name);

// The name a session of program by pupil saved at (local time) is first given.
std::string SessionFileName(std::string_view program, const std::optional<Pupil>& pupil, std::time_t at);

// Writes text as a new file in folder, named so; never replaces a file and never follows a link
// there. The file's path, or false with the reason; a file that could not be written to its end
// is removed.
bool SaveSessionFile(const std::string& folder, std::string_view program, const std::optional<Pupil>& pupil,
                     std::string_view text, std::time_t at, std::string& path, std::string& error);

// The newest session of program saved in folder by SaveSessionFile, if any, whoever's: by the time
// the file was last written, not by its name; a link or anything but a regular file is passed over.
std::optional<std::string> NewestSessionFile(const std::string& folder, std::string_view program);

}  // namespace kit::session
