#pragma once
// A virtual X screen (Xvfb) with no window manager, as in a kiosk session, and the real window
// programs on it: keys and clicks go in through the XTEST extension, as from a keyboard and a
// mouse, and the screen is read back pixel by pixel.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace window_test {

struct Geometry {
  int x = 0, y = 0, w = 0, h = 0;
};

class VirtualScreen {
 public:
  // Starts Xvfb on a display number it finds free; nullptr, with the reason, when it cannot.
  static std::unique_ptr<VirtualScreen> Start(int width, int height, std::string& reason);
  ~VirtualScreen();
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;

  const std::string& Name() const { return name_; }
  // The screen's pixels as 0xRRGGBB, row by row.
  std::vector<uint32_t> Grab(int x, int y, int w, int h);
  // Presses and releases the key of an X key name ("u", "KP_Right", "Return").
  void Key(const char* keysym);
  void KeyDown(const char* keysym, bool down);
  // Where the pointer is on the screen.
  std::pair<int, int> PointerPosition();
  // Moves the pointer there.
  void MovePointer(int x, int y);
  // Moves the pointer there, then presses and releases the left button back to back.
  void Click(int x, int y);
  // The title and place of the one top-level window shown; empty when there is none.
  std::string WindowTitle();
  Geometry WindowGeometry();
  // Resizes the top-level window, as a user dragging its corner would.
  void ResizeWindow(int w, int h);

 private:
  VirtualScreen() = default;
  unsigned long TopWindow();

  pid_t server_ = -1;
  std::string name_;
  void* display_ = nullptr;  // Display*, kept out of this header with all of Xlib's macros
};

// One window program running on a virtual screen; ended by SIGTERM (SDL's quit) when destroyed.
class RunningProgram {
 public:
  RunningProgram(const std::string& path, const std::string& display, const std::vector<std::string>& args = {});
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;
  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  // Kills the program at once, as a power cut would.
  void Kill();
  // Ends the program; its exit code, or -1 when it had to be killed.
  int Stop();
  // Waits for the program to end by itself: its exit code, or -2 when it still runs after ms.
  int WaitForExit(int ms);

 private:
  pid_t pid_ = -1;
};

}  // namespace window_test
