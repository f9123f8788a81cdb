#include "kit/session/script_file.h"

#include <unistd.h>

#include <cstring>

#include "kit/session/printable.h"

namespace kit::session {

bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
  return ReadScriptFile(path, Links::kFollow, text, error) == FileProblem::kNone;
}

FileProblem ReadScriptFile(const std::string& path, Links links, std::string& text, std::string& error) {
  const bool standardInput = path == "-";
  const std::string name = standardInput ? "on standard input" : Printable(path);
  int reason = 0;
  const FileProblem problem = standardInput ? ReadToEnd(STDIN_FILENO, kMaxScriptBytes, text, reason)
                                            : ReadRegularFile(path, kMaxScriptBytes, text, reason, links);
  switch (problem) {
    case FileProblem::kNone: break;
    case FileProblem::kCannotOpen:
    case FileProblem::kReadFailed: error = "cannot read the script " + name + ": " + std::strerror(reason); break;
    case FileProblem::kFolder: error = "the script " + name + " is a folder, not a file"; break;
    case FileProblem::kLink: error = "the script " + name + " is a symbolic link, not a file"; break;
    case FileProblem::kNotRegular:
      error = "the script " + name + " is not a regular file (give - to read standard input)";
      break;
    case FileProblem::kTooLarge:
      error = "the script " + name + " is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB";
      break;
  }
  return problem;
}

}  // namespace kit::session
