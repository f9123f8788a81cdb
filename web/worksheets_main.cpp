// The module of the page "Листы заданий": flowtrace's tasks of one variant as the sheets' HTML and
// the key's JSON, made by the code of flowtrace-worksheet's PDF. The page calls these functions;
// each gives text that lives until the next call.
#include <cmath>
#include <string>
#include <vector>

#include <emscripten/emscripten.h>

#include "tools/worksheet/answer_key.h"
#include "tools/worksheet/html_sheets.h"
#include "tools/worksheet/sheet_tasks.h"
#include "tools/worksheet/sheet_words.h"

namespace {

std::string g_text;

// The tasks of mode (its place in the list of modes), or none when a choice is out of range.
std::vector<worksheet::SheetTask> Tasks(int mode, double variant, int count) {
  constexpr int kModeCount = sizeof worksheet::kModes / sizeof worksheet::kModes[0];
  if (mode < 0 || mode >= kModeCount || count < 1 || count > worksheet::kMaxCount || !(variant >= 0) ||
      variant > 4294967295.0 || std::floor(variant) != variant) {
    return {};
  }
  return worksheet::MakeSheetTasks(worksheet::kModes[mode], static_cast<uint32_t>(variant), count);
}

const char* Give(std::string text) {
  g_text = std::move(text);
  return g_text.c_str();
}

}  // namespace

extern "C" {

// One line a mode, in order: its name, a tab, and its words on the screen.
EMSCRIPTEN_KEEPALIVE const char* WorksheetModes() {
  std::string lines;
  for (const worksheet::SheetMode& mode : worksheet::kModes) {
    worksheet::SheetTask task;
    task.mode = &mode;
    lines += std::string(mode.name) + "\t" + std::string(worksheet::ModeWords(task)) + "\n";
  }
  return Give(lines);
}

EMSCRIPTEN_KEEPALIVE const char* WorksheetSheets(int mode, double variant, int count, int perPage) {
  return Give(worksheet::WorksheetHtml(Tasks(mode, variant, count), perPage));
}

EMSCRIPTEN_KEEPALIVE const char* WorksheetKey(int mode, double variant, int count) {
  return Give(worksheet::AnswerKeyJson(Tasks(mode, variant, count)));
}

EMSCRIPTEN_KEEPALIVE const char* WorksheetTitle(int mode, double variant, int count) {
  return Give(worksheet::DocumentTitle(Tasks(mode, variant, count)));
}

}  // extern "C"
