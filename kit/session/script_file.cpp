#include "kit/session/script_file.h"

#include <unistd.h>

#include <cstring>

#include "kit/session/printable.h"
#include "kit/session/translation.h"

namespace kit::session {

bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
  return ReadScriptFile(path, Links::kFollow, text, error) == FileProblem::kNone;
}

FileProblem ReadScriptFile(const std::string& path, Links links, std::string& text, std::string& error) {
  const bool standardInput = path == "-";
  const std::string name = standardInput ? _("on standard input") : Printable(path);
  int reason = 0;
  const FileProblem problem = standardInput ? ReadToEnd(STDIN_FILENO, kMaxScriptBytes, text, reason)
                                            : ReadRegularFile(path, kMaxScriptBytes, text, reason, links);
  switch (problem) {
    case FileProblem::kNone: break;
    case FileProblem::kCannotOpen:
    case FileProblem::kReadFailed:
      error = Fill(_("cannot read the script %s: %s"), {name, std::strerror(reason)});
      break;
    case FileProblem::kFolder: error = Fill(_("the script %s is a folder, not a file"), {name}); break;
    case FileProblem::kLink: error = Fill(_("the script %s is a symbolic link, not a file"), {name}); break;
    case FileProblem::kNotRegular:
      error = Fill(_("the script %s is not a regular file (give - to read standard input)"), {name});
      break;
    case FileProblem::kTooLarge:
      error = Fill(_("the script %s is larger than %d MiB"), {name, std::to_string(kMaxScriptBytes >> 20)});
      break;
  }
  return problem;
}

}  // namespace kit::session
