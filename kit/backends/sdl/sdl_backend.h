#pragma once
// The window backend: an SDL2 window, its keyboard and pointer, a speaker tone and the wall clock.
//
// Limitations: one window per process; the picture is shown only when the program waits or polls
// (as the contract in backend.h asks); a console line is read from the process's standard input;
// the window's title shows the kit's own layout switch only (not the system's layout).

#include <memory>
#include <string>

#include "kit/backends/backend.h"

namespace kit {

struct WindowOptions {
  bool integerScale = false;  // whole multiples of 640x480 only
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

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kit
