#pragma once
// The window backend: an SDL2 window, its keyboard and pointer, a speaker tone and the program's
// clock, which the teacher may slow down, pause and step (the window's keys, see sdl_input.h).
//
// Limitations: one window per process; the picture is shown only when the program waits or polls
// (as the contract in backend.h asks); a console line is read from the process's standard input;
// the window's title shows the kit's own layout switch only (not the system's layout), the
// variant when asked to, and the number of the task shown; a message's notice goes away when the
// program next waits or polls after its time; while the program's clock stands, a tone is silent
// and the pointer still moves over the picture; while it is paused, a small mark stays in the
// picture's corner (over the shown picture, like the notice).

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "kit/backends/backend.h"
#include "kit/backends/framebuffer.h"
#include "kit/backends/sharp_scale.h"

namespace kit {

struct WindowOptions {
  bool integerScale = false;  // whole multiples of 640x480 only
  uint32_t variant = 0;       // what Randomize draws from
};

// What the window's own keys and a file dropped on it ask of the session the program runs in. Each
// is called from within the backend call in which the event came, and may end the program there by
// throwing.
class WindowSession {
 public:
  virtual ~WindowSession() = default;
  virtual void Save() = 0;                         // Ctrl+S
  virtual void Reopen() = 0;                       // Ctrl+O
  virtual void Open(const std::string& path) = 0;  // a file dropped on the window
};

class SdlBackend final : public Backend {
 public:
  explicit SdlBackend(std::string title, WindowOptions options = {});
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  bool OpenScreen(std::string& reason) override;
  void Present(const Framebuffer& frame) override;
  uint64_t Millis() override;
  TimeOfDay Clock() override;
  void Sleep(uint32_t ms) override;
  void Poll(PollKind kind) override;
  void WaitForKey() override;
  bool HasMouse() override;
  PointerState ReadPointer() override;
  void WarpPointer(int x, int y) override;
  void SetPointerVisible(bool visible) override;
  void Tone(unsigned hz) override;
  void WriteConsole(std::string_view text, bool error) override;
  std::string ReadConsoleLine() override;
  uint32_t RandomSeed() override;
  void Drawing() override;
  // The title names it: «вариант 1234 · задание 3».
  void ShowTask(int number) override;
  std::deque<uint8_t>& Keys() override { return keys_; }

  // Where Ctrl+S, Ctrl+O and dropped files go; none: nowhere.
  void SetSession(WindowSession* session);
  // Shows a short message (UTF-8) at once: a notice over the picture for 3 s (in the presentation
  // alone, like the pointer: never in the program's frame, a recording or a replay's picture), and
  // in the title for 6 s. A new message replaces the one shown.
  void ShowMessage(const std::string& text);
  // A new start of the program: its clock at the normal speed and running.
  void RestartClock();
  // The title names the variant the running session's tasks are drawn from, and a notice says it
  // (as ShowMessage's, but not in the title).
  void ShowVariant(uint32_t variant);
  // The target of the task to match, beside the picture in a margin that has room for it, else
  // over the picture from Ctrl+T to the next key (which goes to the program as usual). Like the
  // notice, in the presentation alone.
  void SetTaskTarget(const Framebuffer& screen, const PictureRect& field, const std::string& label);
  void ClearTaskTarget();
  // Lets the window answer the desktop while the program is busy elsewhere; its events wait for
  // the program. A window closed meanwhile ends the program.
  void KeepAnswering();

 private:
  struct Impl;
  std::deque<uint8_t> keys_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kit
