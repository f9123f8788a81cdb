#include "kit/session/played_session.h"

#include <algorithm>
#include <utility>

#include "kit/runtime/run_program.h"
#include "kit/session/resuming_backend.h"
#include "kit/session/script_writer.h"

namespace kit::session {

namespace {

struct Stopped {};

// Where the session would go on live: the first thing the program asks of it stops the run.
class Nowhere final : public Backend {
 public:
  bool OpenScreen(std::string&) override { return true; }
  void Present(const Framebuffer&) override {}
  uint64_t Millis() override { return 0; }
  TimeOfDay Clock() override { return {}; }
  void Sleep(uint32_t) override { throw Stopped{}; }
  void Poll(PollKind) override { throw Stopped{}; }
  void WaitForKey() override { throw Stopped{}; }
  bool HasMouse() override { return true; }
  PointerState ReadPointer() override { throw Stopped{}; }
  void WarpPointer(int, int) override {}
  void SetPointerVisible(bool) override {}
  void Tone(unsigned) override {}
  void WriteConsole(std::string_view, bool) override {}
  std::string ReadConsoleLine() override { return {}; }
  uint32_t RandomSeed() override { return 0; }
};

}  // namespace

PlayedSession PlayToEnd(const std::function<void()>& program, SavedSession session) {
  Nowhere nowhere;
  ResumingBackend resuming(nowhere, std::move(session));
  PlayedSession played;
  try {
    RunProgram(resuming, program);
    played.ended = true;
  } catch (const Stopped&) {
  }
  played.whole = !resuming.Live() || resuming.Whole();
  played.endMs = resuming.Millis();
  played.screen = Screen();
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
    if (count == 0) break;
    if (IsInput(c)) --count;
    first.commands.push_back(c);
  }
  return first;
}

std::vector<std::string> InputTexts(const std::vector<Command>& commands) {
  std::vector<std::string> texts;
  int x = kScreenWidth / 2, y = kScreenHeight / 2;
  auto line = [](std::string text) {
    text.pop_back();  // the line end
    return text;
  };
  for (const Command& c : commands) {
    switch (c.kind) {
      case Command::kKeys: texts.push_back(line(KeyLine(c.keys))); break;
      case Command::kMouse:
        x = std::clamp(c.x, 0, kScreenWidth - 1);
        y = std::clamp(c.y, 0, kScreenHeight - 1);
        texts.push_back(line(MouseLine(c.x, c.y)));
        break;
      case Command::kDown: texts.push_back(line(MouseLine(x, y)) + " left"); break;
      case Command::kUp: texts.push_back(line(MouseLine(x, y)) + " up"); break;
      case Command::kWait:
      case Command::kShot:
      case Command::kSnap: break;
    }
  }
  return texts;
}

}  // namespace kit::session
