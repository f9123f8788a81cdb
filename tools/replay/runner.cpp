#include "tools/replay/runner.h"

#include "kit/backends/platform.h"
#include "tools/replay/png.h"

namespace replay {

namespace {

struct ScriptFinished {};

struct ShotFailed {
  std::string message;
};

// Each command runs once the program waits for input with nothing left to take, except around a
// wait: a `wait` starts as soon as the command before it has run, and the input command right after
// it runs as soon as the wait is over, whatever the program is doing (so keys can be typed during
// a delay or an animation).
class ScriptFeeder final : public kit::InputFeeder {
 public:
  ScriptFeeder(const std::vector<Command>& commands, const ReplayOptions& options)
      : commands_(commands), options_(options) {}

  void OnSettled(kit::HeadlessBackend& backend) override {
    if (next_ >= commands_.size()) throw ScriptFinished{};
    Run(backend);
  }

  uint64_t NextDue() const override { return waitUntil_; }

  // The script line of the first command not run yet, or 0 when every command has run.
  int FirstLineNotRun() const { return next_ < commands_.size() ? commands_[next_].line : 0; }

  void OnDue(kit::HeadlessBackend& backend) override {
    waitUntil_ = kNever;
    if (next_ < commands_.size() && IsInput(commands_[next_])) Run(backend);
  }

 private:
  static bool IsInput(const Command& c) { return c.kind != Command::kWait && c.kind != Command::kShot; }

  // Runs the next command, and a wait that follows it.
  void Run(kit::HeadlessBackend& backend) {
    Execute(commands_[next_++], backend);
    if (waitUntil_ == kNever && next_ < commands_.size() && commands_[next_].kind == Command::kWait) {
      Execute(commands_[next_++], backend);
    }
  }

  void Execute(const Command& c, kit::HeadlessBackend& backend) {
    switch (c.kind) {
      case Command::kKeys:
        for (uint8_t code : c.keys) backend.PressKey(code);
        break;
      case Command::kMouse: backend.MovePointer(c.x, c.y); break;
      case Command::kDown: backend.SetButtons(backend.Pointer().buttons | 1u); break;
      case Command::kUp: backend.SetButtons(backend.Pointer().buttons & ~1u); break;
      case Command::kWait: waitUntil_ = backend.Now() + c.ms; break;
      case Command::kShot:
        if (options_.onShot) {
          options_.onShot(c.file, kit::Screen());
        } else if (std::string error; !WritePng(c.file, kit::Screen(), error)) {
          throw ShotFailed{"line " + std::to_string(c.line) + ": " + error};
        }
        break;
    }
  }

  const std::vector<Command>& commands_;
  const ReplayOptions& options_;
  size_t next_ = 0;
  uint64_t waitUntil_ = kNever;
};

}  // namespace

ReplayResult RunReplay(const std::function<void()>& program, const std::vector<Command>& commands,
                       const ReplayOptions& options) {
  ReplayResult result;
  kit::HeadlessBackend backend(options.headless);
  ScriptFeeder feeder(commands, options);
  backend.SetFeeder(&feeder);
  try {
    result.status = kit::RunProgram(backend, program);
    result.programEnded = true;
    result.firstLineNotRun = feeder.FirstLineNotRun();
  } catch (const ScriptFinished&) {
    result.status = 0;
  } catch (const ShotFailed& failure) {
    result.status = kStatusScriptError;
    result.message = failure.message;
  } catch (const kit::HeadlessStalled& stall) {
    result.status = kStatusStalled;
    result.message =
        "the program ran for an hour of its time without waiting for input (at " + std::to_string(stall.atMs) + " ms)";
  }
  result.screen = kit::Screen();
  result.tones = backend.Tones();
  result.console = backend.ConsoleOutput();
  result.endMs = backend.Now();
  if (options.outFile && result.status != kStatusScriptError) {
    if (std::string error; !WritePng(*options.outFile, result.screen, error)) {
      result.status = kStatusScriptError;
      result.message = error;
    }
  }
  return result;
}

ReplayResult RunReplayText(const std::function<void()>& program, std::string_view script,
                           const ReplayOptions& options) {
  try {
    return RunReplay(program, ParseScript(script), options);
  } catch (const ScriptError& e) {
    ReplayResult result;
    result.status = kStatusScriptError;
    result.message = e.what();
    return result;
  }
}

}  // namespace replay
