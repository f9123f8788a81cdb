#pragma once
// The tasks of one variant and mode as flowtrace shows them, with what its check takes as right.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kit/graphics/draw_log.h"

namespace worksheet {

// The modes by the names the command line and the answer key use; the number is flowtrace's TaskMode.
struct SheetMode {
  std::string_view name;
  int16_t taskMode;
};
constexpr SheetMode kModes[] = {{"linear", 1}, {"condition", 2}, {"branches", 3}};
// The mode of that name, or null.
const SheetMode* FindMode(std::string_view name);

constexpr int kMaxCount = 100;

// The inside of flowtrace's left panel, where the chart is drawn, in screen pixels (edges included).
struct ChartArea {
  int x1, y1, x2, y2;
};
constexpr ChartArea kChartArea{26, 53, 299, 456};
// The panel's own colour, the chart's background.
constexpr uint8_t kChartBackground = 3;

struct SheetTask {
  uint32_t variant = 0;
  const SheetMode* mode = nullptr;
  int number = 0;  // 1 for the first task
  // The trace table's rows 1..4 and columns 1..2 as a pupil types them, in UTF-8; empty where
  // nothing may be typed.
  std::array<std::array<std::string, 2>, 4> table;
  std::string result;
  kit::DrawLog chart;  // the drawing operations of the chart, on the empty panel
};

// Tasks 1..count of mode in variant, as flowtrace numbers and shows them in any session of that
// variant: its own generators and drawing, run on a screen of their own.
std::vector<SheetTask> MakeSheetTasks(const SheetMode& mode, uint32_t variant, int count);

}  // namespace worksheet
