#pragma once
// The browser backend: a canvas on the page, the page's keyboard and pointer, a WebAudio tone and
// the program's clock, which the bar's buttons slow down, pause and step (web/time.js). Built with
// emscripten and ASYNCIFY, so that the programs' blocking loops give the browser its turn whenever
// they wait, delay or poll.
//
// Its picture, keyboard and pointer are web_picture, web_keyboard and web_pointer; the page's
// sessions are web_session and web_recording.
//
// Limitations: no console (text goes to the browser's console, a line read is empty); a tone needs
// a first user gesture on the page before the browser lets it sound, and is silent while the
// program's clock stands; a hidden page draws nothing and polls about once a second.

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "kit/backends/backend.h"

namespace kit {

class WebBackend final : public Backend {
 public:
  // canvasSelector names the page's canvas for the event callbacks, e.g. "#screen".
  explicit WebBackend(std::string canvasSelector);
  ~WebBackend() override;
  WebBackend(const WebBackend&) = delete;
  WebBackend& operator=(const WebBackend&) = delete;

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
  // The page's bar names it (web/variant.js).
  void ShowTask(int number) override;
  // The page hands the result to a learning platform (web/scorm_api.js).
  void Report(const Verdict& verdict) override;
  std::deque<uint8_t>& Keys() override { return keys_; }

  struct Impl;

 private:
  std::deque<uint8_t> keys_;
  std::unique_ptr<Impl> impl_;
};

// Runs body on a WebBackend bound to the page's canvas and tells the page how the program ended.
int RunWebProgram(const std::function<void()>& body);

}  // namespace kit
