#include "kit/session/task_file.h"

#include <algorithm>
#include <utility>

#include "kit/session/played_session.h"
#include "kit/session/saved_session.h"
#include "kit/session/translation.h"

namespace kit::session {

bool LoadTaskFile(const std::string& path, const std::string& program, const std::function<void()>& entry, Task& task,
                  std::string& screenMessage, std::string& message, Framebuffer* screen) {
  SavedSession saved;
  Refusal refusal;
  if (!LoadSavedSession(path, program, saved, refusal)) {
    screenMessage = "Задание не открыто. " + refusal.ScreenMessage();
    message = refusal.Message();
    return false;
  }
  const PlayedSession played = PlayToEnd(entry, std::move(saved));
  const auto last = std::find_if(played.verdicts.rbegin(), played.verdicts.rend(), [](const Verdict& v) {
    return v.kind == Verdict::Kind::kPainting || v.kind == Verdict::Kind::kDrawing;
  });
  const bool empty = last == played.verdicts.rend() ||
                     (last->kind == Verdict::Kind::kDrawing
                          ? last->segments.empty()
                          : std::all_of(last->squares.begin(), last->squares.end(), [](const auto& row) {
                              return std::all_of(row.begin(), row.end(), [](uint8_t c) { return c == 0; });
                            }));
  if (empty) {
    screenMessage = "Задание не открыто: в этой работе поле пустое.";
    message = _("the session's field is empty: its program was never run, or drew nothing");
    return false;
  }
  task = TeacherTask(program, *last);
  if (screen != nullptr) *screen = played.screen;
  return true;
}

}  // namespace kit::session
