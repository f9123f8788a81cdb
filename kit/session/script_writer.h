#pragma once
// Script lines as a recording writes them, and the first line that names the session.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit::session {

// "# replay hanoi --seed 12345", "# replay gridpaint --seed 7 --task 5": what to run the script
// with to see the session again (the task: its number in the program's set; 0, none).
std::string SessionHeader(std::string_view program, uint32_t seed, int task = 0);

struct SessionInfo {
  std::string program;
  uint32_t seed = 0;
  int task = 0;
};
// The program, seed and task of a script that starts with SessionHeader's line (a program's name is a
// word of at most 32 small Latin letters, digits, - and _); nothing when it does not.
std::optional<SessionInfo> ReadSessionHeader(std::string_view script);

// "wait MS" lines; a wait longer than a script's longest takes several.
std::string WaitLines(uint64_t ms);
std::string KeyLine(const std::vector<uint8_t>& codes);
std::string MouseLine(int x, int y);

}  // namespace kit::session
