#include "kit/platforms/web/web_result.h"

#include <emscripten.h>

#include <string>

#include "kit/session/session_score.h"

// The page side is the object KitScorm of web/scorm.js; a page without it is told nothing. A score
// of -1 is none.
// clang-format off
EM_JS(void, kit_web_result, (const char* outcome, int score), {
  if (typeof KitScorm !== 'undefined') KitScorm.result(UTF8ToString(outcome), score);
});
// clang-format on

namespace kit {

namespace {

session::GradeBook g_book;
bool g_byTask = false;

}  // namespace

void ReportPageVerdict(const Verdict& verdict) {
  if (g_byTask) return;
  g_book.Add(verdict);
  const session::Grade& grade = g_book.Now();
  kit_web_result(std::string(session::OutcomeName(grade.outcome)).c_str(), grade.score.value_or(-1));
}

void LeavePageGradeToTask() { g_byTask = true; }

}  // namespace kit
