#pragma once
// A backend that stands in front of another and passes every call on to it, the key buffer too, so
// that a wrapper (a recorder, a pacer) writes only the calls it changes.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "kit/backends/backend.h"

namespace kit {

class ForwardingBackend : public Backend {
 public:
  explicit ForwardingBackend(Backend& inner) : inner_(inner) {}

  bool OpenScreen(std::string& reason) override { return inner_.OpenScreen(reason); }
  void Present(const Framebuffer& frame) override { inner_.Present(frame); }
  uint64_t Millis() override { return inner_.Millis(); }
  TimeOfDay Clock() override { return inner_.Clock(); }
  void Sleep(uint32_t ms) override { inner_.Sleep(ms); }
  void Poll(PollKind kind) override { inner_.Poll(kind); }
  void WaitForKey() override { inner_.WaitForKey(); }
  bool HasMouse() override { return inner_.HasMouse(); }
  PointerState ReadPointer() override { return inner_.ReadPointer(); }
  void WarpPointer(int x, int y) override { inner_.WarpPointer(x, y); }
  void SetPointerVisible(bool visible) override { inner_.SetPointerVisible(visible); }
  void Tone(unsigned hz) override { inner_.Tone(hz); }
  void WriteConsole(std::string_view text, bool error) override { inner_.WriteConsole(text, error); }
  std::string ReadConsoleLine() override { return inner_.ReadConsoleLine(); }
  uint32_t RandomSeed() override { return inner_.RandomSeed(); }
  TaskDrawing TasksDrawn() override { return inner_.TasksDrawn(); }
  void Drawing() override { inner_.Drawing(); }
  void Report(const Verdict& verdict) override { inner_.Report(verdict); }
  void ShowTask(int number) override { inner_.ShowTask(number); }
  std::deque<uint8_t>& Keys() override { return inner_.Keys(); }

 protected:
  Backend& Inner() { return inner_; }

 private:
  Backend& inner_;
};

}  // namespace kit
