#include "kit/platforms/web/web_task.h"

#include <emscripten.h>

#include <array>
#include <cstdint>
#include <string>

#include "kit/backends/forwarding_backend.h"
#include "kit/platforms/web/web_result.h"
#include "kit/runtime/run_program.h"
#include "kit/session/task_line.h"

// The page side is the object KitTask of web/task_start.js; a page without it has no task.
// clang-format off
// The resumed session's target and a teacher's task's are target lines (kit/session/task_line.h).
EM_ASYNC_JS(int, kit_web_task_wait, (int headerTask, const char* headerTarget, char* target, int size), {
  if (typeof KitTask === 'undefined') return 0;
  const task = await KitTask.pending(headerTask, UTF8ToString(headerTarget));
  stringToUTF8(task.target, target, size);
  return task.number;
});
// A run's picture: the painter's squares (15 x 15 colours, row by row) or the plotter's segments
// (four numbers each), and the commands it ran.
EM_JS(void, kit_web_task_run, (int painting, int commands, const uint8_t* squares, const kit::Segment* segments, int count), {
  KitTask.run(painting !== 0, commands, HEAPU8.slice(squares, squares + 225), HEAP32.slice(segments >> 2, (segments >> 2) + 4 * count));
});
// clang-format on

namespace kit {

namespace {

class PageRuns final : public ForwardingBackend {
 public:
  explicit PageRuns(Backend& inner) : ForwardingBackend(inner) {}

  void Report(const Verdict& verdict) override {
    ForwardingBackend::Report(verdict);
    const bool painting = verdict.kind == Verdict::Kind::kPainting;
    if (!painting && verdict.kind != Verdict::Kind::kDrawing) return;
    // The page reads both as they lie in memory: the rows one after another, four numbers a segment.
    static_assert(sizeof(verdict.squares) == kGridSize * kGridSize && sizeof(Segment) == 4 * sizeof(int));
    kit_web_task_run(painting ? 1 : 0, verdict.commands, verdict.squares[0].data(), verdict.segments.data(),
                     static_cast<int>(verdict.segments.size()));
  }
};

}  // namespace

PageTaskChoice PageTask(int headerTask, const std::optional<Verdict>& headerTarget) {
  std::string line = headerTarget ? session::TargetLine(*headerTarget) : "";
  if (!line.empty()) line.pop_back();  // its newline
  // The longest line: every edge of the plotter's field, five characters each.
  std::array<char, 32 + 5 * session::kMaxTargetSegments> target{};
  PageTaskChoice choice;
  choice.number = kit_web_task_wait(headerTask, line.c_str(), target.data(), static_cast<int>(target.size()));
  if (choice.number < 0) choice.target = session::ReadTarget(target.data());
  return choice;
}

int RunTaskedForPage(Backend& backend, int task, const std::function<void()>& body) {
  if (task == 0) return RunProgram(backend, body);
  LeavePageGradeToTask();
  PageRuns runs(backend);
  return RunProgram(runs, body);
}

}  // namespace kit
