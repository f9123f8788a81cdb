#pragma once
// Runs a program on the headless backend, fed by a replay script.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/backends/framebuffer.h"
#include "kit/backends/headless_backend.h"
#include "kit/session/script.h"

namespace replay {

struct ReplayOptions {
  kit::HeadlessOptions headless;
  // Called for every `shot` and `snap` with the file name and the screen; when empty, they are
  // written as PNG.
  std::function<void(const std::string& file, const kit::Framebuffer& screen)> onShot;
  std::optional<std::string> outFile;  // written at the end, as --out
};

// Exit statuses of the runner.
constexpr int kStatusScriptError = 2;
constexpr int kStatusStalled = 3;

struct ReplayResult {
  int status = 0;  // 0 when the script ran, the program's code when it ended by itself
  bool programEnded = false;
  int firstLineNotRun = 0;  // when the program ended before the script did: the first line left
  std::string message;      // why the run failed, for status 2 and 3
  kit::Framebuffer screen;  // the screen at the end
  std::vector<kit::ToneEvent> tones;
  std::string console;
  uint64_t endMs = 0;
  std::vector<kit::Verdict> verdicts;  // what the program decided, in order
};

// Runs program on the commands; program is any callable that runs a whole program.
ReplayResult RunReplay(const std::function<void()>& program, const std::vector<kit::session::Command>& commands,
                       const ReplayOptions& options = {});
// The same from script text; a bad script gives status 2 and runs nothing.
ReplayResult RunReplayText(const std::function<void()>& program, std::string_view script,
                           const ReplayOptions& options = {});

}  // namespace replay
