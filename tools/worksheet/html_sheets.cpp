#include "tools/worksheet/html_sheets.h"

#include <algorithm>
#include <string_view>

#include "programs/flowtrace/flowtrace.h"
#include "tools/shared/html_text.h"
#include "tools/worksheet/ink.h"
#include "tools/worksheet/sheet_words.h"

namespace worksheet {

namespace {

using replay::EscapedHtml;

std::string Header(const std::string& heading, const SheetTask& task) {
  return "<header><h2>" + EscapedHtml(heading) + "</h2><span class=\"mode\">" + EscapedHtml(ModeWords(task)) +
         "</span></header>";
}

// The trace table as on the screen; with the key, its cells filled in.
std::string TraceTable(const SheetTask& task, bool key) {
  std::string html = "<table class=\"trace\"><thead><tr>";
  for (int column = 1; column <= 3; ++column) {
    html += "<th>" + EscapedHtml(flowtrace::TraceColumnHeader(column, 1)) + "<br>" +
            EscapedHtml(flowtrace::TraceColumnHeader(column, 2)) + "</th>";
  }
  html += "</tr></thead><tbody>";
  for (size_t row = 0; row < task.table.size(); ++row) {
    html += "<tr><th>" + std::to_string(row + 1) + "</th>";
    // The cell is written even when blank, so the pupil's table has the same rows and columns as
    // the key's.
    for (const std::string& cell : task.table[row])
      html += "<td>" + (key ? EscapedHtml(cell) : std::string()) + "</td>";
    html += "</tr>";
  }
  return html + "</tbody></table>";
}

std::string TaskArticle(const SheetTask& task) {
  // The chart is cropped to this rectangle, given in screen pixels; the ink keeps its screen
  // coordinates, and InkSvg makes the rectangle the viewBox.
  const ChartArea& a = kChartArea;
  return "<article class=\"task\" data-task=\"" + std::to_string(task.number) + "\">" +
         Header(VariantAndTask(task), task) + "<p class=\"pupil\"><span>" + EscapedHtml(kNameLabel) +
         "</span><span class=\"blank\"></span><span>" + EscapedHtml(kClassLabel) +
         "</span><span class=\"blank short\"></span></p><p class=\"instruction\">" + EscapedHtml(kInstruction) +
         "</p><div class=\"work\"><div class=\"chart\">" +
         InkSvg(InkFromLog(task.chart, kChartBackground), a.x1, a.y1, a.x2, a.y2) + "</div><div class=\"table\"><h3>" +
         EscapedHtml(flowtrace::TraceTableCaption()) + "</h3>" + TraceTable(task, false) +
         "<p class=\"answer\"><span>" + EscapedHtml(kAnswerLabel) +
         "</span><span class=\"box\"></span></p></div></div></article>";
}

std::string KeyArticle(const SheetTask& task) {
  return "<article class=\"entry\" data-task=\"" + std::to_string(task.number) + "\"><h3>" +
         EscapedHtml(VariantAndTask(task)) + "</h3>" + TraceTable(task, true) + "<p class=\"answer\">" +
         EscapedHtml(kAnswerLabel) + "<span class=\"result\">" + EscapedHtml(task.result) + "</span></p></article>";
}

}  // namespace

std::string WorksheetHtml(const std::vector<SheetTask>& tasks, int perPage) {
  // Any value but 2 means one task a page, so the step of the loop below is never 0.
  const size_t onePage = perPage == 2 ? 2 : 1;
  std::string html;
  for (size_t first = 0; first < tasks.size(); first += onePage) {
    html += onePage == 2 ? "<section class=\"sheet tasks two\">" : "<section class=\"sheet tasks\">";
    // The last page may be short: five tasks at two a page give 0-1, 2-3 and 4 alone.
    for (size_t i = first; i < std::min(tasks.size(), first + onePage); ++i) html += TaskArticle(tasks[i]);
    html += "</section>";
  }
  for (size_t first = 0; first < tasks.size(); first += kKeyTasksAPage) {
    // The index of the page's last task, itself included, since the heading names both ends. The
    // loop runs only while first is below the size, so taking 1 away cannot wrap round. The mode
    // in the header is that of the page's first task.
    const size_t last = std::min(tasks.size(), first + kKeyTasksAPage) - 1;
    html += "<section class=\"sheet key\">" + Header(KeyHeading(tasks[first], tasks[last]), tasks[first]) +
            "<div class=\"entries\">";
    for (size_t i = first; i <= last; ++i) html += KeyArticle(tasks[i]);
    html += "</div></section>";
  }
  return html;
}

}  // namespace worksheet
