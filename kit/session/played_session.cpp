#include "kit/session/played_session.h"

#include <algorithm>
#include <optional>

#include "kit/backends/forwarding_backend.h"
#include "kit/session/script_feeder.h"
#include "kit/session/script_writer.h"
#include "kit/state/kit_state.h"

namespace kit::session {

namespace {

struct PastTheBound {};
struct PastTheWork {};

// Holds the play to an opened session's bounds (ResumingBackend's), and keeps where it would hand
// over: a poll that found the end of the session is made again live and takes its own time there.
class Bounded final : public ForwardingBackend {
 public:
  Bounded(Backend& next, HeadlessBackend& headless) : ForwardingBackend(next), inner_(headless) {}

  void Sleep(uint32_t ms) override {
    Inner().Sleep(ms);
    Check();
  }
  void Poll(PollKind kind) override {
    pollFrom_ = inner_.Now();
    Inner().Poll(kind);
    pollFrom_.reset();
    Check();
  }
  void WaitForKey() override {
    Inner().WaitForKey();
    Check();
  }
  void Drawing() override {
    Inner().Drawing();
    Check(0);
  }

  uint64_t HandoverMs() const { return pollFrom_.value_or(inner_.Now()); }

 private:
  // After calls more polls, delays or waits.
  void Check(uint64_t calls = 1) {
    if (inner_.Now() > kMaxSessionMs) throw PastTheBound{};
    calls_ += calls;
    if (State().drawn + kPollWork * calls_ > kMostPlayWork) throw PastTheWork{};
  }

  HeadlessBackend& inner_;
  uint64_t calls_ = 0;
  std::optional<uint64_t> pollFrom_;  // while a poll runs, the time it began
};

}  // namespace

// The session is taken, not looked at: a card's is given up to be freed once it is played.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
PlayedSession PlayToEnd(const std::function<void()>& program, SavedSession session) {
  FedRun run(session.commands, PlayOptions(session.info));
  run.Idle().SetBound(kMaxSessionMs);
  Bounded bounded(run.Idle(), run.Headless());
  PlayedSession played;
  try {
    const FedRun::End end = run.Run(program, &bounded);
    played.ended = end == FedRun::End::kProgram;
    played.whole = end != FedRun::End::kStalled;
  } catch (const PastTheBound&) {
    played.whole = false;
  } catch (const PastTheWork&) {
    played.cutAtLine = std::max(run.Feeder().CurrentLine(), 1);
  }
  played.endMs = bounded.HandoverMs();
  played.screen = Screen();
  played.verdicts = run.Headless().Verdicts();
  return played;
}

bool IsInput(const Command& c) {
  return c.kind == Command::kKeys || c.kind == Command::kMouse || c.kind == Command::kDown || c.kind == Command::kUp;
}

size_t CountInputs(const std::vector<Command>& commands) {
  return static_cast<size_t>(std::count_if(commands.begin(), commands.end(), IsInput));
}

SavedSession FirstInputs(const SavedSession& session, size_t count) {
  SavedSession first;
  first.info = session.info;
  for (const Command& c : session.commands) {
    // Tested before the push, so the result ends with the last input wanted and leaves out the
    // waits behind it. Of wait, key, wait, key a count of 1 keeps wait, key; 0 keeps nothing, and
    // a count beyond the inputs keeps all.
    if (count == 0) break;
    if (IsInput(c)) --count;
    first.commands.push_back(c);
  }
  return first;
}

std::vector<std::string> InputTexts(const std::vector<Command>& commands) {
  std::vector<std::string> texts;
  // A press or release carries no place of its own, so the pointer is tracked here; until the
  // first move it is taken to be at mid-screen.
  int x = kScreenWidth / 2, y = kScreenHeight / 2;
  auto line = [](std::string text) {
    text.pop_back();  // the line end
    return text;
  };
  for (const Command& c : commands) {
    switch (c.kind) {
      case Command::kKeys: texts.push_back(line(KeyLine(c.keys))); break;
      case Command::kMouse:
        // Only the tracked place is clamped; the move's own text keeps the recorded numbers. A
        // move to x = -5 is listed as -5, and a press after it at 0.
        x = std::clamp(c.x, 0, kScreenWidth - 1);
        y = std::clamp(c.y, 0, kScreenHeight - 1);
        texts.push_back(line(MouseLine(c.x, c.y)));
        break;
      case Command::kDown: texts.push_back(line(MouseLine(x, y)) + " left"); break;
      case Command::kUp: texts.push_back(line(MouseLine(x, y)) + " up"); break;
      // These give no text, which keeps the list as long as CountInputs says.
      case Command::kWait:
      case Command::kShot:
      case Command::kSnap: break;
    }
  }
  return texts;
}

}  // namespace kit::session
