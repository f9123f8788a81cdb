#include "tools/worksheet/sheet_tasks.h"

#include "kit/backends/headless_backend.h"
#include "kit/graphics/graphics.h"
#include "kit/runtime/run_program.h"
#include "kit/text/text.h"
#include "programs/flowtrace/flowtrace.h"

namespace worksheet {

const SheetMode* FindMode(std::string_view name) {
  for (const SheetMode& mode : kModes) {
    if (mode.name == name) return &mode;
  }
  return nullptr;
}

std::vector<SheetTask> MakeSheetTasks(const SheetMode& mode, uint32_t variant, int count) {
  std::vector<SheetTask> tasks;
  kit::HeadlessOptions options;
  options.seed = variant;
  options.mouse = false;
  kit::HeadlessBackend backend(options);
  kit::RunProgram(backend, [&] {
    // Task k of a mode is drawn from the variant, the mode and k alone, as in every session.
    flowtrace::Flowtrace f;
    f.StartUp();
    f.TaskMode = mode.taskMode;
    for (int number = 1; number <= count; ++number) {
      SheetTask task;
      task.variant = variant;
      task.mode = &mode;
      task.number = number;
      // The empty panel, and the centred text the menu leaves in force, as for every new task.
      f.DrawPanel(kChartArea.x1 - 1, kChartArea.y1 - 1, kChartArea.x2 + 1, kChartArea.y2 + 1);
      kit::SetTextJustify(kit::CenterText, kit::CenterText);
      {
        kit::DrawRecording recording(task.chart);
        f.NextTask();
      }
      for (size_t row = 0; row < 4; ++row) {
        for (size_t column = 0; column < 2; ++column) {
          task.table[row][column] = kit::ToUtf8(f.ExpectedTexts[row + 1][column + 1]);
        }
      }
      task.result = kit::ToUtf8(kit::IntToText(f.AnswerValue));
      tasks.push_back(std::move(task));
    }
  });
  return tasks;
}

}  // namespace worksheet
