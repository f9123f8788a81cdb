#include "kit/platforms/web/web_task_host.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "kit/backends/sharp_scale.h"
#include "kit/platforms/web/web_picture.h"
#include "kit/session/json_string.h"
#include "kit/session/task_file.h"
#include "kit/session/task_picture.h"
#include "kit/session/task_set.h"

namespace kit {

namespace {

std::optional<session::Task> g_task;
// The target's screen as canvas pixels, and its field.
std::unique_ptr<uint32_t[]> g_target;
PictureRect g_field;
SharpScaler g_scaler;
std::vector<uint32_t> g_scaled;

}  // namespace

std::string OpenTaskForHost(std::string_view program, bool set, std::string_view text,
                            const session::FindGalleryProgram& find) {
  g_task.reset();
  g_target.reset();
  const std::optional<session::GalleryProgram> entry = find(program);
  if (!entry) return "{\"refusal\":\"\"}";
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
  if (!g_task) return "{\"refusal\":" + session::JsonString(refusal) + "}";
  // A teacher's target is the screen the teacher's own session ends at, as in the window.
  const std::optional<Framebuffer> screen =
      set ? session::TaskScreen(*g_task, entry->entry) : std::optional<Framebuffer>(std::move(teachers));
  if (screen) {
    g_target.reset(new uint32_t[kScreenWidth * kScreenHeight]);
    for (size_t i = 0; i < screen->pixels.size(); ++i) g_target[i] = CanvasColour(screen->pixels[i]);
  }
  g_field = session::TaskField(program);
  const std::string title = session::TaskTitle(*g_task);
  return "{\"number\":" + std::to_string(g_task->number) + ",\"title\":" + session::JsonString(title) + ",\"field\":[" +
         std::to_string(g_field.w) + "," + std::to_string(g_field.h) + "]}";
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
  return session::TaskNotice(*g_task, session::CheckTask(*g_task, verdict));
}

std::string MakeTaskForHost(std::string_view program, std::string_view text, const session::FindGalleryProgram& find) {
  const std::optional<session::GalleryProgram> entry = find(program);
  session::Task task;
  std::string screen, message;
  if (entry && session::TaskFromText(text, std::string(program), entry->entry, task, screen, message)) return {};
  return "Задание не сделать: поле пустое. Нарисуй картинку и запусти программу.";
}

}  // namespace kit
