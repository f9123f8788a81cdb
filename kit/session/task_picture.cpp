#include "kit/session/task_picture.h"

#include <utility>

#include "kit/session/played_session.h"
#include "kit/session/saved_session.h"
#include "kit/session/script_writer.h"
#include "kit/session/task_set.h"

namespace kit::session {

PictureRect TaskField(std::string_view program) {
  // The painter's grid in its red frame; the plotter's field with the mark of the pen's start.
  if (program == "gridpaint") return {28, 68, 305, 305};
  if (program == "penplot") return {18, 48, 285, 285};
  return {};
}

Framebuffer TaskScreen(const Task& task, const std::function<void()>& entry) {
  SavedSession session;
  Refusal refusal;
  if (!ReadSavedSession(SessionHeader(task.program, 1) + SolutionScript(task.program, task.solution), task.program,
                        session, refusal)) {
    return {};
  }
  return PlayToEnd(entry, std::move(session)).screen;
}

}  // namespace kit::session
