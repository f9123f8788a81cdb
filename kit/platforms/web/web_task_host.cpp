#include "kit/platforms/web/web_task_host.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "kit/backends/sharp_scale.h"
#include "kit/platforms/web/web_picture.h"
#include "kit/session/json_string.h"
#include "kit/session/played_session.h"
#include "kit/session/saved_session.h"
#include "kit/session/session_score.h"
#include "kit/session/task_file.h"
#include "kit/session/task_line.h"
#include "kit/session/task_picture.h"
#include "kit/session/task_set.h"

namespace kit {

namespace {

std::optional<session::Task> g_task;
session::GradeBook g_grade;  // of g_task's runs
// The target's screen as canvas pixels, and its field.
std::unique_ptr<uint32_t[]> g_target;
PictureRect g_field;
SharpScaler g_scaler;
std::vector<uint32_t> g_scaled;

// The task before closed, and the program of the one about to be opened.
std::optional<session::GalleryProgram> Opening(std::string_view program, const session::FindGalleryProgram& find) {
  g_task.reset();
  g_target.reset();
  return find(program);
}

// The task just opened shown as its screen (none: not shown), and the page's answer.
std::string Opened(std::string_view program, const std::optional<Framebuffer>& screen) {
  g_grade = session::GradeBook(&*g_task);
  if (screen) {
    g_target.reset(new uint32_t[kScreenWidth * kScreenHeight]);
    for (size_t i = 0; i < screen->pixels.size(); ++i) g_target[i] = CanvasColour(screen->pixels[i]);
  }
  g_field = session::TaskField(program);
  const std::string title = session::TaskTitle(*g_task);
  // A teacher's picture goes into the sessions made for it, as the window's does.
  std::string line = g_task->number == 0 ? session::TargetLine(g_task->target) : "";
  if (!line.empty()) line.pop_back();
  return "{\"number\":" + std::to_string(g_task->number) + ",\"title\":" + session::JsonString(title) +
         ",\"target\":" + session::JsonString(line) + ",\"field\":[" + std::to_string(g_field.w) + "," +
         std::to_string(g_field.h) + "]}";
}

std::string Refused(const std::string& refusal) { return "{\"refusal\":" + session::JsonString(refusal) + "}"; }

}  // namespace

std::string OpenTaskForHost(std::string_view program, bool set, std::string_view text,
                            const session::FindGalleryProgram& find) {
  const std::optional<session::GalleryProgram> entry = Opening(program, find);
  if (!entry) return Refused("");
  const std::string name(program);
  std::string refusal;
  Framebuffer teachers;
  if (set) {
    g_task = session::FindTask(program, text);
    if (!g_task) refusal = session::RefusedTaskMessage(program, text);
  } else {
    session::Task own;
    std::string message;
    if (session::TaskFromText(text, name, entry->entry, own, refusal, message, &teachers)) g_task = std::move(own);
  }
  if (!g_task) return Refused(refusal);
  // A teacher's target is the screen the teacher's own session ends at, as in the window.
  return Opened(program, set ? session::TaskScreen(*g_task, entry->entry) : std::optional<Framebuffer>(teachers));
}

std::string ResumeTaskForHost(std::string_view program, int number, std::string_view targetLine,
                              const session::FindGalleryProgram& find) {
  const std::optional<session::GalleryProgram> entry = Opening(program, find);
  if (!entry) return Refused("");
  session::SessionInfo header;
  header.program = std::string(program);
  header.task = number;
  g_task = session::SessionTask(header, session::ReadTarget(targetLine));
  if (!g_task) return Refused(number > 0 ? session::RefusedTaskMessage(program, std::to_string(number)) : "");
  return Opened(program, session::TaskScreen(*g_task, entry->entry));
}

const uint32_t* TaskFieldForHost(int w, int h, int* rect) {
  if (!g_target || w <= 0 || h <= 0) return nullptr;
  const PictureRect& f = g_field;
  const PictureRect part = g_scaler.Touching(w, h, f.x, f.y, f.x + f.w - 1, f.y + f.h - 1);
  g_scaled.resize(static_cast<size_t>(part.w) * static_cast<size_t>(part.h));
  g_scaler.ScalePart(g_target.get(), w, h, part, g_scaled.data(), part.w);
  rect[0] = part.x;
  rect[1] = part.y;
  rect[2] = part.w;
  rect[3] = part.h;
  return g_scaled.data();
}

std::string CheckTaskForHost(const Verdict& verdict) {
  if (!g_task || verdict.kind != g_task->target.kind) return {};
  g_grade.Add(verdict);
  const session::Grade& grade = g_grade.Now();
  return "{\"notice\":" + session::JsonString(session::TaskNotice(*g_task, session::CheckTask(*g_task, verdict))) +
         ",\"outcome\":" + session::JsonString(session::OutcomeName(grade.outcome)) +
         ",\"score\":" + std::to_string(grade.score.value_or(-1)) + "}";
}

std::string MakeTaskForHost(std::string_view program, std::string_view text, const session::FindGalleryProgram& find) {
  const std::optional<session::GalleryProgram> entry = find(program);
  session::SavedSession saved;
  session::Refusal refusal;
  if (!entry) return "Задание не сделать: у этой программы заданий нет.";
  if (!session::ReadSavedSession(text, std::string(program), saved, refusal)) {
    return "Задание не сделать. " + refusal.ScreenMessage();
  }
  if (!session::TaskTarget(session::PlayToEnd(entry->entry, std::move(saved)).verdicts)) {
    return "Задание не сделать: поле пустое. Нарисуй картинку и запусти программу.";
  }
  return {};
}

}  // namespace kit
