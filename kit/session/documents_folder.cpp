#include "kit/session/documents_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <vector>

#include <sys/stat.h>

#include "kit/session/file_io.h"

namespace kit::session {

namespace {

constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR";
// user-dirs.dirs is a few lines; anything far larger is not one.
constexpr size_t kMaxUserDirsBytes = 64 * 1024;
// Where a desktop that names no documents folder keeps documents all the same, by the language
// the account was made in.
constexpr std::array<std::string_view, 2> kUsualFolders = {"Documents", "Документы"};

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

bool IsFolder(const std::string& path) {
  struct stat st {};
  return path.find('\0') == std::string::npos && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string TrimSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string HomeFolder(const char* home) {
  if (IsAbsolute(home)) return TrimSlashes(home);
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      IsAbsolute(found->pw_dir)) {
    return TrimSlashes(found->pw_dir);
  }
  return "/";
}

// The value of one `KEY="value"` line, its shell escapes undone; nothing when the line is another.
std::optional<std::string> QuotedValue(std::string_view line) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  if (line.substr(0, kKey.size()) != kKey) return std::nullopt;
  line.remove_prefix(kKey.size());
  if (line.substr(0, 2) != "=\"") return std::nullopt;
  line.remove_prefix(2);
  std::string value;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') return value;
    if (line[i] == '\\' && i + 1 < line.size()) ++i;
    // A NUL would end the name wherever the system reads it: the value is no folder's name.
    if (line[i] == '\0') return std::nullopt;
    value += line[i];
  }
  return std::nullopt;  // no closing quote
}

}  // namespace

std::optional<std::string> ParseDocumentsFolder(std::string_view userDirs, const std::string& home) {
  std::optional<std::string> folder;
  size_t start = 0;
  while (start < userDirs.size()) {
    size_t end = userDirs.find('\n', start);
    if (end == std::string_view::npos) end = userDirs.size();
    const std::optional<std::string> value = QuotedValue(userDirs.substr(start, end - start));
    start = end + 1;
    if (!value) continue;
    // The last setting counts, as when the file is read by a shell.
    if (value->rfind("$HOME", 0) == 0 && (value->size() == 5 || (*value)[5] == '/')) {
      folder = TrimSlashes(home + value->substr(5));
    } else if (!value->empty() && value->front() == '/') {
      folder = TrimSlashes(*value);
    }
  }
  return folder;
}

std::string FindDocumentsFolder(const char* configHome, const char* home) {
  std::string homeFolder = HomeFolder(home);
  const std::string config = IsAbsolute(configHome) ? std::string(configHome) : homeFolder + "/.config";
  std::string text;
  int error = 0;
  // Only a regular file is read: a named pipe there would block every save.
  if (ReadRegularFile(config + "/user-dirs.dirs", kMaxUserDirsBytes, text, error) != FileProblem::kNone) text.clear();
  const std::optional<std::string> documents = ParseDocumentsFolder(text, homeFolder);
  if (documents && IsFolder(*documents)) return *documents;
  if (documents && *documents == TrimSlashes(homeFolder)) return homeFolder;  // turned off
  for (const std::string_view name : kUsualFolders) {
    std::string folder = (homeFolder == "/" ? "" : homeFolder) + "/" + std::string(name);
    if (IsFolder(folder)) return folder;
  }
  return homeFolder;
}

std::string DocumentsFolder() { return FindDocumentsFolder(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")); }

std::string ShortPath(const std::string& path) {
  const std::string home = HomeFolder(std::getenv("HOME"));
  if (home != "/" && path.size() > home.size() && path.compare(0, home.size(), home) == 0 && path[home.size()] == '/') {
    return "~" + path.substr(home.size());
  }
  return path;
}

}  // namespace kit::session
