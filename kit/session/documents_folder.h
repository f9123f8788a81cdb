#pragma once
// Where the user keeps documents: the XDG documents folder, else ~/Documents or ~/Документы, else
// the home folder. The setting is read from user-dirs.dirs as xdg-user-dir reads it, without
// running it as a shell would.

#include <optional>
#include <string>
#include <string_view>

namespace kit::session {

// The documents folder that user-dirs.dirs (its text) names: a value in double quotes that starts
// with $HOME or /, without a NUL. Nothing when the text names none; the home folder itself is how
// the folder is turned off.
std::optional<std::string> ParseDocumentsFolder(std::string_view userDirs, const std::string& home);

// The documents folder of this user that user-dirs.dirs names, when it exists; when it names none
// (a fresh or kiosk account), ~/Documents or ~/Документы, when one exists; else the home folder.
// configHome and home as in the environment (XDG_CONFIG_HOME, HOME); a relative or empty one counts
// as unset.
std::string FindDocumentsFolder(const char* configHome, const char* home);
// The same from this process's environment.
std::string DocumentsFolder();

// path with the home folder written as ~, to show it short.
std::string ShortPath(const std::string& path);

}  // namespace kit::session
