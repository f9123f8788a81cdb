#pragma once
// Gives a program on the headless backend the input of a script, at the times the script says.
//
// Each command runs once the program waits for input with nothing left to take, except around a
// wait: a `wait` starts as soon as the command before it has run, and the input command or `snap`
// right after it runs as soon as the wait is over, whatever the program is doing (so keys can be
// typed during a delay or an animation); a `snap` after any command runs right after it.

#include <functional>
#include <vector>

#include "kit/backends/backend.h"
#include "kit/backends/headless_backend.h"
#include "kit/session/idle_skip.h"
#include "kit/session/script.h"

namespace kit::session {

// Thrown by the default end of a script: every command has run and the program waits for input.
struct ScriptFinished {};

class ScriptFeeder final : public InputFeeder {
 public:
  // picture is called for `shot` and `snap` with the command; end runs when every command has run
  // and the program waits for input (by default it throws ScriptFinished).
  using PictureFn = std::function<void(const Command&)>;
  using EndFn = std::function<void(HeadlessBackend&)>;
  ScriptFeeder(const std::vector<Command>& commands, PictureFn picture, EndFn end = {});

  void OnSettled(HeadlessBackend& backend) override;
  uint64_t NextDue() const override { return waitUntil_; }
  void OnDue(HeadlessBackend& backend) override;

  // The script line of the first command not run yet, or 0 when every command has run.
  int FirstLineNotRun() const;
  // The line of the command the program is running on: the last one run (a wait while it lasts),
  // or 0 before the first.
  int CurrentLine() const { return currentLine_; }
  bool Done() const { return next_ >= commands_.size(); }
  size_t CommandsRun() const { return next_; }
  // How many commands have run up to the last key, pointer move or button among them.
  size_t RunThroughLastInput() const { return throughLastInput_; }
  // The program time that last input was given at; before any, the time the first command ran, from
  // which the script's waits count.
  uint64_t LastInputAt() const { return lastInputAt_; }

 private:
  // Runs the next command, and a wait or snap that follows it.
  void Run(HeadlessBackend& backend);
  void Execute(const Command& c, HeadlessBackend& backend);

  const std::vector<Command>& commands_;
  PictureFn picture_;
  EndFn end_;
  size_t next_ = 0;
  int currentLine_ = 0;
  uint64_t waitUntil_ = kNever;
  size_t throughLastInput_ = 0;
  uint64_t lastInputAt_ = 0;
};

// A program run from its start on the headless backend, fed a script: the one way the replay tool,
// a player and a gallery's card feed one.
class FedRun {
 public:
  enum class End {
    kScript,   // every command has run and the program waits for input
    kProgram,  // the program ended by itself, with ExitCode()
    kStalled,  // the program ran for an hour of its own time without waiting for input
  };

  FedRun(const std::vector<Command>& commands, const HeadlessOptions& options, ScriptFeeder::PictureFn picture = {});
  FedRun(const FedRun&) = delete;
  FedRun& operator=(const FedRun&) = delete;

  // Runs program on front, a backend that stands in front of Idle() (by default the program runs
  // on Idle() itself). Whatever else is thrown on the way (by a picture, by front) goes
  // through.
  End Run(const std::function<void()>& program, Backend* front = nullptr);

  HeadlessBackend& Headless() { return headless_; }
  // The headless backend with the clock skipping idle loops (idle_skip.h).
  IdleSkip& Idle() { return idle_; }
  const ScriptFeeder& Feeder() const { return feeder_; }
  int ExitCode() const { return exitCode_; }

 private:
  HeadlessBackend headless_;
  ScriptFeeder feeder_;
  IdleSkip idle_{headless_};
  int exitCode_ = 0;
};

}  // namespace kit::session
