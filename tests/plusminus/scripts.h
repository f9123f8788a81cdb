#pragma once
// Scripts for the executor: clicks, command sequences and the bottom buttons.

#include <string>

#include "kit/backends/framebuffer.h"
#include "programs/plusminus/executor.h"
#include "tests/support/screen_test.h"

namespace plusminus_test {

inline std::string Click(int x, int y) {
  return "mouse " + std::to_string(x) + " " + std::to_string(y) + "\ndown\nup\n";
}

// '+' and '-' click the two command buttons, in order.
inline std::string Commands(const std::string& signs) {
  std::string script;
  for (char c : signs) script += Click(c == '+' ? 338 : 370, 98);
  return script;
}

inline const std::string kHelp = Click(125, 420);
inline const std::string kRun = Click(255, 420);
inline const std::string kClear = Click(385, 420);
inline const std::string kExit = Click(510, 420);

inline screen_test::ScriptRun RunOn(plusminus::Executor& e, const std::string& script,
                                    kit::HeadlessOptions options = {}) {
  return screen_test::RunScript([&e] { e.Run(); }, script, options);
}

// Pixels strictly inside the vessel's wall (the inner circle has radius 46).
inline bool InVessel(int x, int y, int margin = 0) {
  const int dx = x - 320, dy = y - 167;
  const int r = 46 - margin;
  return dx * dx + dy * dy < r * r;
}

// Pixels of the colour (any colour for -1) in the vessel, in rows y1..y2.
inline int CountInVessel(const kit::Framebuffer& f, int y1, int y2, int colour, int margin = 0) {
  int n = 0;
  for (int y = y1; y <= y2; ++y) {
    for (int x = 270; x <= 370; ++x) {
      if (InVessel(x, y, margin) && (colour < 0 || f.At(x, y) == colour)) ++n;
    }
  }
  return n;
}

// Blue anywhere on the table top in perspective and its front edge, outside the machine's body.
inline int BlueOnTable(const kit::Framebuffer& f) {
  int n = 0;
  for (int y = 140; y <= 297; ++y) {
    const int left = y <= 290 ? 195 - (y - 140) : 45;
    const int right = y <= 290 ? 440 + (y - 140) : 590;
    for (int x = left; x <= right; ++x) {
      const bool body = x >= 250 && x <= 390 && y <= 220;
      if (!body && f.At(x, y) == 1) ++n;
    }
  }
  return n;
}

}  // namespace plusminus_test
