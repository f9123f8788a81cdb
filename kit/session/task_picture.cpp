#include "kit/session/task_picture.h"

#include <utility>

#include "kit/session/played_session.h"
#include "kit/session/saved_session.h"
#include "kit/session/script_writer.h"
#include "kit/session/task_set.h"

namespace kit::session {

PictureRect TaskField(std::string_view program) {
  // The grid with its letters and numbers; the plotter's field with the pen's start and its
  // thick lines.
  if (program == "gridpaint") return {8, 50, 326, 326};
  if (program == "penplot") return {16, 46, 289, 289};
  return {};
}

std::optional<Framebuffer> TaskScreen(const Task& task, const std::function<void()>& entry) {
  const std::string solution = task.solution.empty() ? SolutionOf(task.program, task.target) : task.solution;
  SavedSession session;
  Refusal refusal;
  if (solution.empty() || !ReadSavedSession(SessionHeader(task.program, 1) + SolutionScript(task.program, solution),
                                            task.program, session, refusal)) {
    return std::nullopt;
  }
  return PlayToEnd(entry, std::move(session)).screen;
}

}  // namespace kit::session
