// The chart on paper is the chart on the screen: its ink, painted one unit a pixel without
// smoothing, covers every black pixel of the screen's chart, and no more than a few pixels beside
// the slants and the circle, each next to a black one; fills are left out.
#include "tools/worksheet/ink.h"

#include <cairo.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "tests/worksheet/chart_pixels.h"
#include "tools/worksheet/ink_cairo.h"
#include "tools/worksheet/sheet_tasks.h"

namespace {

using Mask = std::vector<bool>;  // 640x480, true where there is ink

Mask Painted(const worksheet::Ink& ink) {
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, kit::kScreenWidth, kit::kScreenHeight), &cairo_surface_destroy);
  std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(surface.get()), &cairo_destroy);
  cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  worksheet::PaintInk(cr.get(), ink);
  cairo_surface_flush(surface.get());
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  Mask mask(static_cast<size_t>(kit::kScreenWidth * kit::kScreenHeight));
  for (int y = 0; y < kit::kScreenHeight; ++y) {
    for (int x = 0; x < kit::kScreenWidth; ++x) {
      const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
      mask[static_cast<size_t>(y * kit::kScreenWidth + x)] = (pixel & 0xFFFFFF) != 0xFFFFFF;
    }
  }
  return mask;
}

// Within the chart's area: how many of a's pixels b lacks, and whether b has one within a pixel of each.
struct Comparison {
  int missing = 0;
  bool near = true;
};
Comparison Compare(const Mask& a, const Mask& b) {
  const worksheet::ChartArea& area = worksheet::kChartArea;
  auto at = [](const Mask& m, int x, int y) { return m[static_cast<size_t>(y * kit::kScreenWidth + x)]; };
  Comparison c;
  for (int y = area.y1; y <= area.y2; ++y) {
    for (int x = area.x1; x <= area.x2; ++x) {
      if (!at(a, x, y) || at(b, x, y)) continue;
      ++c.missing;
      bool found = false;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) found = found || at(b, x + dx, y + dy);
      }
      c.near = c.near && found;
    }
  }
  return c;
}

TEST(Ink, TheChartsInkIsTheScreensBlackPixels) {
  for (const auto& mode : worksheet::kModes) {
    for (const worksheet::SheetTask& task : worksheet::MakeSheetTasks(mode, 31, 6)) {
      SCOPED_TRACE(std::string(mode.name) + " task " + std::to_string(task.number));
      const kit::Framebuffer screen = worksheet_test::ChartFromRecord(task);
      const worksheet::ChartArea& a = worksheet::kChartArea;
      Mask black(screen.pixels.size());
      int blackCount = 0;
      for (int y = a.y1; y <= a.y2; ++y) {
        for (int x = a.x1; x <= a.x2; ++x) {
          const bool on = screen.At(x, y) == 0;
          black[static_cast<size_t>(y * kit::kScreenWidth + x)] = on;
          blackCount += on ? 1 : 0;
        }
      }
      const Mask ink = Painted(worksheet::InkFromLog(task.chart, worksheet::kChartBackground));
      const Comparison lacking = Compare(black, ink);
      const Comparison extra = Compare(ink, black);
      // Every black pixel is inked; a few more beside slants and the circle, as cairo rounds them.
      EXPECT_EQ(lacking.missing, 0);
      EXPECT_TRUE(extra.near);
      EXPECT_LT(extra.missing, blackCount / 10) << blackCount;
    }
  }
}

}  // namespace
