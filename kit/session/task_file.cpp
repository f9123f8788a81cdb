#include "kit/session/task_file.h"

#include <algorithm>
#include <utility>

#include "kit/session/played_session.h"
#include "kit/session/saved_session.h"
#include "kit/session/task_picture.h"
#include "kit/session/task_set.h"
#include "kit/session/translation.h"

namespace kit::session {

std::optional<Verdict> TaskTarget(const std::vector<Verdict>& verdicts) {
  const auto last = std::find_if(verdicts.rbegin(), verdicts.rend(), [](const Verdict& v) {
    return v.kind == Verdict::Kind::kPainting || v.kind == Verdict::Kind::kDrawing;
  });
  const bool empty =
      last == verdicts.rend() || (last->kind == Verdict::Kind::kDrawing
                                      ? last->segments.empty()
                                      : std::all_of(last->squares.begin(), last->squares.end(), [](const auto& row) {
                                          return std::all_of(row.begin(), row.end(), [](uint8_t c) { return c == 0; });
                                        }));
  if (empty) return std::nullopt;
  return *last;
}

namespace {

bool Refused(const Refusal& refusal, std::string& screenMessage, std::string& message) {
  screenMessage = "Задание не открыто. " + refusal.ScreenMessage();
  message = refusal.Message();
  return false;
}

bool TaskFromSession(SavedSession saved, const std::string& program, const std::function<void()>& entry, Task& task,
                     std::string& screenMessage, std::string& message, Framebuffer* screen) {
  PlayedSession played = PlayToEnd(entry, std::move(saved));
  const std::optional<Verdict> target = TaskTarget(played.verdicts);
  if (!target) {
    screenMessage = "Задание не открыто: в этой работе поле пустое.";
    message = _("the session's field is empty: its program was never run, or drew nothing");
    return false;
  }
  // A program that draws it, so that its picture can be shown as the set's are.
  task = TeacherTask(program, *target);
  task.solution = SolutionOf(program, *target);
  if (screen != nullptr) *screen = std::move(played.screen);
  return true;
}

}  // namespace

bool LoadTaskFile(const std::string& path, const std::string& program, const std::function<void()>& entry, Task& task,
                  std::string& screenMessage, std::string& message, Framebuffer* screen) {
  SavedSession saved;
  Refusal refusal;
  if (!LoadSavedSession(path, program, saved, refusal)) return Refused(refusal, screenMessage, message);
  return TaskFromSession(std::move(saved), program, entry, task, screenMessage, message, screen);
}

bool TaskFromText(std::string_view text, const std::string& program, const std::function<void()>& entry, Task& task,
                  std::string& screenMessage, std::string& message, Framebuffer* screen) {
  SavedSession saved;
  Refusal refusal;
  if (!ReadSavedSession(text, program, saved, refusal)) return Refused(refusal, screenMessage, message);
  return TaskFromSession(std::move(saved), program, entry, task, screenMessage, message, screen);
}

}  // namespace kit::session
