#include "kit/session/script_feeder.h"

#include <utility>

#include "kit/runtime/run_program.h"
#include "kit/state/kit_state.h"

namespace kit::session {

namespace {
bool RunsWhenDue(const Command& c) { return c.kind != Command::kWait && c.kind != Command::kShot; }
}  // namespace

ScriptFeeder::ScriptFeeder(const std::vector<Command>& commands, PictureFn picture, EndFn end)
    : commands_(commands), picture_(std::move(picture)), end_(std::move(end)) {}

void ScriptFeeder::OnSettled(HeadlessBackend& backend) {
  if (next_ < commands_.size()) {
    Run(backend);
  } else if (end_) {
    end_(backend);
  } else {
    throw ScriptFinished{};
  }
}

void ScriptFeeder::OnDue(HeadlessBackend& backend) {
  // Cleared before Run, since Run may set a new deadline: in wait, snap, wait, the snap pulls in
  // the second wait.
  waitUntil_ = kNever;
  if (next_ < commands_.size() && RunsWhenDue(commands_[next_])) Run(backend);
}

int ScriptFeeder::FirstLineNotRun() const { return next_ < commands_.size() ? commands_[next_].line : 0; }

void ScriptFeeder::Run(HeadlessBackend& backend) {
  if (next_ == 0) lastInputAt_ = backend.Now();
  for (;;) {
    // next_ moves before Execute, so the count stored in throughLastInput_ includes this command.
    const Command& c = commands_[next_++];
    Execute(c, backend);
    if (c.kind == Command::kWait || next_ >= commands_.size()) return;
    const Command::Kind following = commands_[next_].kind;
    if (following != Command::kWait && following != Command::kSnap) return;
  }
}

void ScriptFeeder::Execute(const Command& c, HeadlessBackend& backend) {
  currentLine_ = c.line;
  if (c.kind == Command::kKeys || c.kind == Command::kMouse || c.kind == Command::kDown || c.kind == Command::kUp) {
    throughLastInput_ = next_;
    lastInputAt_ = backend.Now();
  }
  switch (c.kind) {
    case Command::kKeys:
      for (uint8_t code : c.keys) backend.PressKey(code);
      break;
    case Command::kMouse: backend.MovePointer(c.x, c.y); break;
    // Only bit 0 changes; other buttons keep their state.
    case Command::kDown: backend.SetButtons(backend.Pointer().buttons | 1u); break;
    case Command::kUp: backend.SetButtons(backend.Pointer().buttons & ~1u); break;
    case Command::kWait: waitUntil_ = backend.Now() + c.ms; break;
    case Command::kShot:
    case Command::kSnap: picture_(c); break;
  }
}

FedRun::FedRun(const std::vector<Command>& commands, const HeadlessOptions& options, ScriptFeeder::PictureFn picture)
    : headless_(options), feeder_(commands, std::move(picture)) {
  headless_.SetFeeder(&feeder_);
}

FedRun::End FedRun::Run(const std::function<void()>& program, Backend* front) {
  try {
    exitCode_ = RunProgram(front != nullptr ? *front : idle_, program);
    return End::kProgram;
  } catch (const ScriptFinished&) {
    return End::kScript;
  } catch (const HeadlessStalled&) {
    return End::kStalled;
  }
}

}  // namespace kit::session
