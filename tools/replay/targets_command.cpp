#include "tools/replay/targets_command.h"

#include <iostream>

#include "kit/session/printable.h"
#include "kit/session/task_picture.h"
#include "kit/session/task_set.h"
#include "kit/session/translation.h"
#include "programs/programs.h"
#include "tools/replay/png.h"
#include "tools/replay/runner.h"
#include "tools/shared/html_text.h"
#include "tools/shared/output_file.h"

namespace replay {

namespace {

using kit::session::_;
using kit::session::Fill;

}  // namespace

int RunTargets(const std::string& program, const std::string& list, const std::string& dir, const std::string& tool) {
  const auto fail = [&tool](const std::string& message) {
    std::cerr << tool << ": " << message << "\n";
    return 2;
  };
  const std::vector<kit::session::Task>& set = kit::session::TaskSet(program);
  if (set.empty()) return fail(Fill(_("%s has no tasks to match"), {kit::session::Printable(program)}));
  // Every second pixel keeps the field's lines, which lie on even rows and columns.
  const kit::PictureRect f = kit::session::TaskField(program);
  const PngRegion field{.x = f.x, .y = f.y, .w = f.w, .h = f.h, .step = 2};
  const int side = (field.w + field.step - 1) / field.step;
  std::string items;
  std::string error;
  for (const kit::session::Task& task : set) {
    const std::string number = std::to_string(task.number);
    const ReplayResult run =
        RunReplayText(FindProgram(program), kit::session::SolutionScript(program, task.solution) + "wait 100\n");
    // A picture that is not the task's would teach the wrong thing: the program itself must draw it.
    const bool drawn = !run.verdicts.empty() && kit::session::CheckTask(task, run.verdicts.back()).matched;
    if (run.status != 0 || !drawn) return fail(Fill(_("task %s is not what its solution draws"), {number}));
    const std::string picture = kit::session::Fill("%s-%s.png", {program, number});
    if (!WritePng(kit::session::Fill("%s/%s", {dir, picture}), Names::kUsers, run.screen, field, error)) {
      return fail(error);
    }
    const std::string name = EscapedHtml(task.name);
    const std::string size = std::to_string(side);
    items += kit::session::Fill(
        "      <li><a href=\"%s.html?task=%s\"><img src=\"tasks/%s\" width=\"%s\" height=\"%s\" loading=\"lazy\" "
        "decoding=\"async\" alt=\"Картинка задания: %s\"><span>%s. %s</span></a></li>\n",
        {program, number, picture, size, size, name, number, name});
  }
  OutputFile html;
  if (!html.Open(list, Names::kUsers, error) || !html.Write(items, error) || !html.Close(error) ||
      !html.Commit(error)) {
    return fail(error);
  }
  return 0;
}

}  // namespace replay
