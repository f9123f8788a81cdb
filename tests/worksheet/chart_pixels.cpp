#include "tests/worksheet/chart_pixels.h"

#include "kit/backends/headless_backend.h"
#include "kit/graphics/graphics.h"
#include "kit/runtime/run_program.h"
#include "programs/flowtrace/flowtrace.h"
#include "tests/support/draw_again.h"

namespace worksheet_test {

kit::Framebuffer ChartFromRecord(const worksheet::SheetTask& task) {
  kit::HeadlessBackend backend;
  kit::Framebuffer screen;
  kit::RunProgram(backend, [&] {
    kit::InitGraph(0, 0, "");
    flowtrace::Flowtrace f;
    const worksheet::ChartArea& a = worksheet::kChartArea;
    f.DrawPanel(a.x1 - 1, a.y1 - 1, a.x2 + 1, a.y2 + 1);
    screen_test::DrawAgain(task.chart);
    screen = kit::Screen();
  });
  return screen;
}

}  // namespace worksheet_test
