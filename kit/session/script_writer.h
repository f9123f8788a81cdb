#pragma once
// Script lines as a recording writes them, and the first line that names the session.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/backends/backend.h"

namespace kit::session {

// "# replay hanoi --seed 12345 --tasks 2", "# replay gridpaint --seed 7 --tasks 2 --task 5": what
// to run the script with to see the session again. Sessions recorded before tasks were numbered
// have no --tasks, and one that goes on from such a session keeps none; --task is the number of
// the task to match in the program's set (0: none).
std::string SessionHeader(std::string_view program, uint32_t seed, TaskDrawing tasks = TaskDrawing::kByNumber,
                          int task = 0);

struct SessionInfo {
  std::string program;
  uint32_t seed = 0;
  TaskDrawing tasks = TaskDrawing::kByNumber;
  int task = 0;
};
// The program, seed, drawing of tasks and task of a script that starts with SessionHeader's line (a
// program's name is a word of at most 32 small Latin letters, digits, - and _; a line without
// --tasks is one of the sessions before tasks were numbered); nothing when it does not.
std::optional<SessionInfo> ReadSessionHeader(std::string_view script);

// "wait MS" lines; a wait longer than a script's longest takes several.
std::string WaitLines(uint64_t ms);
std::string KeyLine(const std::vector<uint8_t>& codes);
std::string MouseLine(int x, int y);

}  // namespace kit::session
