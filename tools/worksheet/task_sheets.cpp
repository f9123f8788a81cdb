#include "tools/worksheet/task_sheets.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "programs/gridpaint/painter.h"
#include "programs/gridpaint/texts.h"
#include "programs/penplot/plotter.h"
#include "tools/worksheet/pdf_page.h"
#include "tools/worksheet/task_words.h"

namespace worksheet {

namespace {

using kit::session::Task;

constexpr double kWidth = kPageWidth - 2 * kMargin;
constexpr double kGreyLine = 0.6;

void Grey(cairo_t* cr, double shade) { cairo_set_source_rgb(cr, shade, shade, shade); }

// The painter's grid as the screen labels it, its squares in the colours' greys and letters.
void Painting(cairo_t* cr, const Task& task, double x, double y) {
  constexpr double kCell = 18;
  constexpr double kSide = kCell * kit::kGridSize;
  for (int row = 0; row < kit::kGridSize; ++row) {
    for (int column = 0; column < kit::kGridSize; ++column) {
      const PaperColour* c = PaperColourOf(task.target.squares[static_cast<size_t>(row)][static_cast<size_t>(column)]);
      if (c == nullptr) continue;
      const double cx = x + column * kCell;
      const double cy = y + row * kCell;
      Grey(cr, c->grey);
      cairo_rectangle(cr, cx, cy, kCell, kCell);
      cairo_fill(cr);
      Grey(cr, 0);
      Text(cr, cx + kCell / 2, cy + kCell * 0.7, c->letter, 10, true, Align::Centre);
    }
  }
  Grey(cr, kGreyLine);
  for (int k = 1; k < kit::kGridSize; ++k) {
    Rule(cr, x + k * kCell, y, x + k * kCell, y + kSide, 0.5);
    Rule(cr, x, y + k * kCell, x + kSide, y + k * kCell, 0.5);
  }
  Grey(cr, 0);
  cairo_set_line_width(cr, 1.2);
  cairo_rectangle(cr, x, y, kSide, kSide);
  cairo_stroke(cr);
  for (int k = 0; k < kit::kGridSize; ++k) {
    Text(cr, x + (k + 0.5) * kCell, y - 5, std::string(1, static_cast<char>('A' + k)), 9, false, Align::Centre);
    Text(cr, x - 4, y + (k + 0.7) * kCell, std::to_string(k + 1), 9, false, Align::Right);
  }
  // The colours, as the screen's legend gives them.
  const double lx = x + kSide + 24;
  Text(cr, lx, y + 10, kColoursLabel, 11, true);
  double ly = y + 24;
  for (const PaperColour& c : PaperColours()) {
    Grey(cr, c.grey);
    cairo_rectangle(cr, lx, ly, kCell, kCell);
    cairo_fill_preserve(cr);
    Grey(cr, 0);
    cairo_set_line_width(cr, 0.6);
    cairo_stroke(cr);
    Text(cr, lx + kCell / 2, ly + kCell * 0.7, c.letter, 10, true, Align::Centre);
    Text(cr, lx + kCell + 8, ly + kCell * 0.7, std::string(c.key) + " — " + std::string(c.name), 11);
    ly += kCell + 8;
  }
}

// The plotter's field, the lines to draw and the pen's start; gives the field's bottom.
double Drawing(cairo_t* cr, const Task& task, double x, double y) {
  constexpr double kStep = 36;
  constexpr int kNodes = kit::session::kFieldNodes;
  Grey(cr, kGreyLine);
  for (int i = 0; i <= kNodes; ++i) {
    Rule(cr, x + i * kStep, y, x + i * kStep, y + kNodes * kStep, 0.5);
    Rule(cr, x, y + i * kStep, x + kNodes * kStep, y + i * kStep, 0.5);
  }
  Grey(cr, 0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (const kit::Segment& s : task.target.segments) {
    Rule(cr, x + s.x1 * kStep, y + s.y1 * kStep, x + s.x2 * kStep, y + s.y2 * kStep, 3);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_new_path(cr);
  cairo_arc(cr, x, y + kNodes * kStep, 5, 0, 2 * M_PI);
  cairo_fill(cr);
  // The commands, as the screen's legend gives them.
  const double lx = x + kNodes * kStep + 30;
  Text(cr, lx, y + 10, kCommandsListLabel, 11, true);
  double ly = y + 32;
  for (const PenCommand& c : kPenCommands) {
    Text(cr, lx, ly, c.letter, 12, true);
    Text(cr, lx + 18, ly, std::string("— ") + std::string(c.words), 11);
    ly += 20;
  }
  cairo_new_path(cr);
  cairo_arc(cr, lx + 4, ly + 12, 5, 0, 2 * M_PI);
  cairo_fill(cr);
  Text(cr, lx + 18, ly + 16, kPenStart, 11);
  return y + kNodes * kStep;
}

// The program's cells as the screen has them, strip under strip: a row of printed cell numbers
// and empty rows to write in. Gives where it ends.
double ProgramTable(cairo_t* cr, double y, int cells, int perStrip, const std::vector<std::string_view>& rows) {
  constexpr double kLabel = 62;
  constexpr double kNumberRow = 14;
  constexpr double kWriteRow = 24;
  const double cell = (kWidth - kLabel) / perStrip;
  for (int first = 1; first <= cells; first += perStrip) {
    const int count = std::min(perStrip, cells - first + 1);
    double top = y;
    for (size_t r = 0; r < rows.size(); ++r) {
      const double h = r == 0 ? kNumberRow : kWriteRow;
      if (r == 0) {
        Grey(cr, 0.88);
        cairo_rectangle(cr, kMargin, top, kLabel + cell * count, h);
        cairo_fill(cr);
      }
      Grey(cr, 0);
      Text(cr, kMargin + 4, top + h * 0.5 + 3.5, rows[r], 9);
      for (int i = 0; i < count; ++i) {
        if (r == 0) {
          Text(cr, kMargin + kLabel + (i + 0.5) * cell, top + 10.5, std::to_string(first + i), 8, false, Align::Centre);
        }
      }
      top += h;
    }
    cairo_set_line_width(cr, 0.7);
    double line = y;
    for (size_t r = 0; r <= rows.size(); ++r) {
      Rule(cr, kMargin, line, kMargin + kLabel + cell * count, line, 0.7);
      if (r < rows.size()) line += r == 0 ? kNumberRow : kWriteRow;
    }
    for (int i = 0; i <= count; ++i) Rule(cr, kMargin + kLabel + i * cell, y, kMargin + kLabel + i * cell, top, 0.7);
    Rule(cr, kMargin, y, kMargin, top, 0.7);
    y = top + 10;
  }
  return y;
}

void TaskPage(cairo_t* cr, const Task& task) {
  Grey(cr, 0);
  Text(cr, kMargin, kMargin + 18, TaskHeading(task), 18, true);
  Text(cr, kMargin + kWidth, kMargin + 18, ProgramWords(task.program), 10, false, Align::Right);
  PupilLine(cr, kMargin, kMargin + 46, kWidth);
  Text(cr, kMargin, kMargin + 70, kTaskInstruction, 11);
  double y = kMargin + 100;
  if (task.program == "gridpaint") {
    Painting(cr, task, kMargin + 18, y);
    y += 18 * kit::kGridSize + 24;
    Text(cr, kMargin, y, kPaintHint, 11);
    std::vector<std::string_view> rows;
    for (const kit::GlyphLiteral& label : gridpaint::kRowLabels) rows.push_back(label.utf8);
    y = ProgramTable(cr, y + 10, gridpaint::kCellCount, 12, rows);
  } else {
    y = Drawing(cr, task, kMargin + 6, y) + 30;
    y = ProgramTable(cr, y, penplot::kCellCount, 18, {"Номер", "Команда"});
  }
  const double answer = y + 22;
  Text(cr, kMargin, answer, kCommandsLabel, 14, true);
  cairo_set_line_width(cr, 0.8);
  cairo_rectangle(cr, kMargin + 250, answer - 22, 70, 32);
  cairo_stroke(cr);
  cairo_show_page(cr);
}

// The key: each task with its fewest count and a program of that many, the cells wrapped.
void KeyPages(cairo_t* cr, const std::vector<Task>& tasks) {
  const double bottom = kPageHeight - kMargin;
  double y = bottom;
  for (const Task& task : tasks) {
    if (task.fewest == 0) continue;  // a teacher's own: no count is known
    const std::vector<std::string> cells = SolutionCells(task);
    // The lines of the program, as many cells a line as fit.
    std::vector<std::string> lines(1);
    const size_t perLine = task.program == "gridpaint" ? 10 : 30;
    for (size_t i = 0; i < cells.size(); ++i) {
      if (i > 0 && i % perLine == 0) lines.emplace_back();
      lines.back() += (lines.back().empty() ? "" : task.program == "gridpaint" ? ", " : " ") + cells[i];
    }
    const double height = 32 + 14 * static_cast<double>(lines.size());
    if (y + height > bottom) {
      if (y != bottom) cairo_show_page(cr);
      Grey(cr, 0);
      Text(cr, kMargin, kMargin + 16, TaskKeyHeading(task.program), 16, true);
      y = kMargin + 44;
    }
    Text(cr, kMargin, y + 12, TaskHeading(task), 12, true);
    Text(cr, kMargin + kWidth, y + 12, FewestWords(task), 11, false, Align::Right);
    for (size_t i = 0; i < lines.size(); ++i)
      Text(cr, kMargin + 12, y + 28 + 14 * static_cast<double>(i), lines[i], 10);
    y += height;
  }
  if (y != bottom) cairo_show_page(cr);
}

}  // namespace

bool MakeTaskSheetsPdf(const std::vector<Task>& tasks, std::string& pdf, std::string& error) {
  PdfMetadata metadata;
  if (!tasks.empty()) {
    const std::string program(ProgramWords(tasks.front().program));
    metadata = {program + " · " + (tasks.size() == 1 ? TaskHeading(tasks.front()) : "задания"),
                "Листы заданий и ответы", program};
  }
  return MakePdf(
      metadata,
      [&](cairo_t* cr) {
        for (const Task& task : tasks) TaskPage(cr, task);
        KeyPages(cr, tasks);
      },
      pdf, error);
}

}  // namespace worksheet
