#include "tools/worksheet/pdf_sheets.h"

#include <cairo.h>

#include <algorithm>
#include <string_view>

#include "kit/session/translation.h"
#include "programs/flowtrace/flowtrace.h"
#include "tools/worksheet/ink.h"
#include "tools/worksheet/ink_cairo.h"
#include "tools/worksheet/pdf_page.h"
#include "tools/worksheet/sheet_words.h"

namespace worksheet {

namespace {

// The chart's ink, scaled to fit box and centred in it.
void Chart(cairo_t* cr, const SheetTask& task, const Box& box) {
  const ChartArea& a = kChartArea;
  // The edges belong to the area, hence the 1: 299 - 26 + 1 = 274 wide and 456 - 53 + 1 = 404
  // high.
  const double w = a.x2 - a.x1 + 1;
  const double h = a.y2 - a.y1 + 1;
  // The smaller ratio keeps the proportions and fits both ways. With one task a page the box is
  // 511.28 by 413.89, so the height decides: 413.89 / 404 is about 1.02.
  const double scale = std::min(box.w / w, box.h / h);
  cairo_save(cr);
  // cairo applies the last transformation to a point first: the area's corner (26, 53) moves to
  // zero, then comes the scale, then the shift into the box. Another order would misplace the
  // chart.
  cairo_translate(cr, box.x + (box.w - w * scale) / 2, box.y + (box.h - h * scale) / 2);
  cairo_scale(cr, scale, scale);
  cairo_translate(cr, -a.x1, -a.y1);
  cairo_rectangle(cr, a.x1, a.y1, w, h);
  // Keeps drawing outside the chart's area from spilling onto the text around it. The restore
  // below ends both the clip and the scale.
  cairo_clip(cr);
  PaintInk(cr, InkFromLog(task.chart, kChartBackground));
  cairo_restore(cr);
}

// The trace table as on the screen: a header row and four rows, in three columns (the row's
// number, what is computed, what came out); with a task's key, its cells filled in.
void TraceTable(cairo_t* cr, const Box& box, double headerHeight, const SheetTask* key) {
  // What the header leaves is shared by four rows: (186 - 34) / 4 = 38 points below a chart, 30
  // beside one and 16 in the key.
  const double rowHeight = (box.h - headerHeight) / 4;
  // The four edges of three columns, which take 20, 40 and 40 percent of the width.
  const double columns[4] = {box.x, box.x + box.w * 0.2, box.x + box.w * 0.6, box.x + box.w};
  cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
  cairo_rectangle(cr, box.x, box.y, box.w, headerHeight);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  const double headerSize = headerHeight * 0.3;
  for (int column = 0; column < 3; ++column) {
    const double centre = (columns[column] + columns[column + 1]) / 2;
    for (int line = 0; line < 2; ++line) {
      Text(cr, centre, box.y + headerHeight * (0.43 + 0.37 * line), flowtrace::TraceColumnHeader(column + 1, line + 1),
           headerSize, false, Align::Centre);
    }
  }
  // Half the row's height, but at most 16: rows of 38 get 16, the key's rows of 16 get 8.
  const double cellSize = std::min(rowHeight * 0.5, 16.0);
  for (int row = 0; row < 4; ++row) {
    // The baseline lies below the row's middle by 0.36 of the size, about half a digit's height,
    // so the text looks centred.
    const double baseline = box.y + headerHeight + rowHeight * row + rowHeight / 2 + cellSize * 0.36;
    Text(cr, (columns[0] + columns[1]) / 2, baseline, std::to_string(row + 1), cellSize, false, Align::Centre);
    if (key == nullptr) continue;
    for (size_t column = 0; column < 2; ++column) {
      const std::string& cell = key->table[static_cast<size_t>(row)][column];
      Text(cr, (columns[column + 1] + columns[column + 2]) / 2, baseline, cell, cellSize, true, Align::Centre);
    }
  }
  // Six lines: 0 is the top edge, 1 the heavier one under the header, and 2 to 5 close the rows.
  // For 5 the sum gives the header plus four rows, the bottom of the box.
  for (int i = 0; i <= 5; ++i) {
    const double y = i == 0 ? box.y : box.y + headerHeight + rowHeight * (i - 1);
    Rule(cr, box.x, y, box.x + box.w, y, i == 1 ? 1.2 : 0.8);
  }
  for (const double x : columns) Rule(cr, x, box.y, x, box.y + box.h, 0.8);
}

// One task for the pupil: the heading, the name line, what to do, the chart, the empty table
// and a box for the answer. With sideBySide the table stands beside the chart, else below it.
void TaskBlock(cairo_t* cr, const SheetTask& task, const Box& box, bool sideBySide) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  Text(cr, box.x, box.y + 18, VariantAndTask(task), 18, true);
  Text(cr, box.x + box.w, box.y + 18, ModeWords(task), 10, false, Align::Right);
  PupilLine(cr, box.x, box.y + 46, box.w);
  Text(cr, box.x, box.y + 70, kInstruction, 11);

  const double top = box.y + 84;
  const double bottom = box.y + box.h;
  const double tableHeight = sideBySide ? 150 : 186;
  const double answerHeight = 44;
  Box chart{box.x, top, box.w, bottom - top - tableHeight - answerHeight - 30};
  Box table{box.x, bottom - answerHeight - tableHeight, box.w, tableHeight};
  if (sideBySide) {
    chart = {box.x, top, box.w * 0.42, bottom - top};
    table = {box.x + box.w * 0.46, top + 30, box.w * 0.54, tableHeight};
  }
  Chart(cr, task, chart);
  Text(cr, table.x, table.y - 8, flowtrace::TraceTableCaption(), 12, true);
  TraceTable(cr, table, sideBySide ? 30 : 34, nullptr);
  const double answerY = table.y + table.h + 30;
  Text(cr, table.x, answerY, kAnswerLabel, 14, true);
  cairo_set_line_width(cr, 0.8);
  cairo_rectangle(cr, table.x + 62, answerY - 22, 90, 32);
  cairo_stroke(cr);
}

// The key: for every task its filled table and result, ten tasks a page in two columns.
void KeyPages(cairo_t* cr, const std::vector<SheetTask>& tasks) {
  const double width = kPageWidth - 2 * kMargin;
  const double entryWidth = (width - 24) / 2;
  // Five lines of entries below a heading of 40 points give about 143.6 each, enough for the
  // result's baseline at 128.
  const double entryHeight = (kPageHeight - 2 * kMargin - 40) / 5;
  for (size_t first = 0; first < tasks.size(); first += kKeyTasksAPage) {
    const SheetTask& head = tasks[first];
    // The index of the page's last task, included in the page. With 25 tasks the pages hold 0 to
    // 9, 10 to 19 and 20 to 24.
    const size_t last = std::min(tasks.size(), first + kKeyTasksAPage) - 1;
    cairo_set_source_rgb(cr, 0, 0, 0);
    Text(cr, kMargin, kMargin + 16, KeyHeading(head, tasks[last]), 16, true);
    Text(cr, kMargin + width, kMargin + 16, ModeWords(head), 10, false, Align::Right);
    for (size_t i = first; i <= last; ++i) {
      const SheetTask& task = tasks[i];
      const size_t column = (i - first) % 2;
      const size_t line = (i - first) / 2;
      const double x = kMargin + static_cast<double>(column) * (entryWidth + 24);
      const double y = kMargin + 40 + static_cast<double>(line) * entryHeight;
      Text(cr, x, y + 14, VariantAndTask(task), 12, true);
      TraceTable(cr, {x, y + 22, entryWidth, 88}, 24, &task);
      Text(cr, x, y + 128, std::string(kAnswerLabel) + " " + task.result, 12, true);
    }
    cairo_show_page(cr);
  }
}

}  // namespace

bool MakeWorksheetPdf(const std::vector<SheetTask>& tasks, int perPage, std::string& pdf, std::string& error) {
  PdfMetadata metadata;
  if (!tasks.empty()) metadata = {DocumentTitle(tasks), DocumentSubject(tasks), VariantWords(tasks.front())};
  return MakePdf(
      metadata,
      [&](cairo_t* cr) {
        const double width = kPageWidth - 2 * kMargin;
        const double height = kPageHeight - 2 * kMargin;
        for (size_t i = 0; i < tasks.size(); ++i) {
          const size_t slot = perPage == 2 ? i % 2 : 0;
          if (perPage == 2) {
            const double half = (height - 24) / 2;
            TaskBlock(cr, tasks[i], {kMargin, kMargin + static_cast<double>(slot) * (half + 24), width, half}, true);
            if (slot == 0 && i + 1 < tasks.size()) {
              // Where to cut the sheet in two.
              const double dash = 4;
              cairo_set_source_rgb(cr, 0.7, 0.7, 0.7);
              cairo_set_dash(cr, &dash, 1, 0);
              Rule(cr, kMargin, kPageHeight / 2, kPageWidth - kMargin, kPageHeight / 2, 0.5);
              cairo_set_dash(cr, nullptr, 0, 0);
            }
          } else {
            TaskBlock(cr, tasks[i], {kMargin, kMargin, width, height}, false);
          }
          if (slot + 1 == static_cast<size_t>(perPage) || i + 1 == tasks.size()) cairo_show_page(cr);
        }
        KeyPages(cr, tasks);
      },
      pdf, error);
}

}  // namespace worksheet
