#pragma once
// Replay scripts: one command a line, checked whole before anything runs.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "kit/session/translation.h"

namespace kit::session {

struct Command {
  enum Kind { kKeys, kMouse, kDown, kUp, kWait, kShot, kSnap } kind;
  int line = 0;
  std::vector<uint8_t> keys;  // kKeys: the codes, in order
  int x = 0, y = 0;           // kMouse
  uint32_t ms = 0;            // kWait
  std::string file;           // kShot, kSnap
};

// The longest `wait`: a day of the program's time.
constexpr uint32_t kMaxWaitMs = 24u * 3600 * 1000;

struct ScriptError : std::runtime_error {
  ScriptError(int lineNumber, const std::string& what)
      : std::runtime_error(Fill(_("line %d: %s"), {std::to_string(lineNumber), what})), line(lineNumber) {}
  int line;
};

// Throws ScriptError naming the first bad line.
std::vector<Command> ParseScript(std::string_view text);

}  // namespace kit::session
